#include "ui/picture_tool.h"

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/history_views.h"
#include "ui/view_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

struct PictureTool {
    Q_DECLARE_TR_FUNCTIONS(PictureTool)
};

constexpr QSize windowSize(1225, 833);  // [px], the window's start size
constexpr QSize mapSize(900, 600);      // [px]

// The window with the result file open at the job's instant and quantity.
std::unique_ptr<TDulvaneMainW> openWindow(const PictureJob& job) {
    auto window = std::make_unique<TDulvaneMainW>();
    QString error;
    window->setErrorDisplay([&error](const QString& message) { error = message; });
    if (!window->openResultFile(job.resultFile)) throw IoError(error.toStdString());
    window->setQuantity(job.quantity);
    const RunHistory& h = *window->history();
    const int k = job.timeMs ? h.recordNearest(*job.timeMs / 1000.0) : h.steps - 1;
    window->player().seek(k);
    window->resize(windowSize);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// "frame_00001.png" for n = 1.
QString frameName(int n) { return QString("frame_%1.png").arg(n, 5, 10, QChar('0')); }

} // namespace

std::optional<PictureView> pictureViewByName(std::string_view name) {
    if (name == "tempo") return PictureView::time;
    if (name == "condotto") return PictureView::duct;
    if (name == "mappa") return PictureView::map;
    return std::nullopt;
}

std::optional<Quantity> shownQuantityByName(std::string_view name) {
    if (name == "velocita") return Quantity::velocity;
    for (Quantity q : shownQuantities) {
        const QuantityInfo& info = quantityInfo(q);
        if (name == info.name || name == info.key || name == quantityName(q).toStdString()) return q;
    }
    return std::nullopt;
}

void writePicture(const PictureJob& job, const QString& path) {
    if (!pictureFormatOf(path))
        throw InputError(PictureTool::tr("Formato d'immagine non riconosciuto in \"%1\": usare l'estensione .png, .svg o .pdf.")
                             .arg(path)
                             .toStdString());
    const auto window = openWindow(job);
    switch (job.view) {
    case PictureView::time: saveViewPicture(*window->Chart2, path); break;
    case PictureView::duct:
        window->Chart1->setNote(pictureTimeText(recordTimeMs(*window->history(), window->cursor())));
        saveViewPicture(*window->Chart1, path);
        break;
    case PictureView::map:
        saveMapPicture(*window->history(), job.quantity, window->cursor(), mapSize, path);
        break;
    }
}

QString pictureTimeText(double tMs) { return PictureTool::tr("t = %1 ms").arg(tMs, 0, 'f', 3); }

int writeDuctAnimation(const PictureJob& job, const QString& dir, int stride) {
    if (stride < 1) throw InputError(PictureTool::tr("Il passo dell'animazione deve essere almeno 1.").toStdString());
    if (!QDir().mkpath(dir))
        throw IoError(PictureTool::tr("Impossibile creare la cartella \"%1\".").arg(dir).toStdString());
    const auto window = openWindow(job);
    // Video encoders halve the colour planes (yuv420p): the chart one pixel
    // narrower or lower where its side is odd, for every frame alike.
    TChart& chart = *window->Chart1;
    chart.setFixedSize(chart.width() & ~1, chart.height() & ~1);
    QCoreApplication::processEvents();
    const RunHistory& h = *window->history();
    const int records = h.steps;
    int frames = 0;
    for (int k = 0;; k = std::min(k + stride, records - 1)) {
        window->player().seek(k);
        chart.setNote(pictureTimeText(recordTimeMs(h, k)));
        QCoreApplication::processEvents();
        ++frames;
        saveViewPicture(chart, QDir(dir).filePath(frameName(frames)));
        if (k == records - 1) break;
    }
    // The frames of a longer animation written there before would follow
    // these in a video made of the folder (numbers read on until one is
    // missing): they go.
    for (int n = frames + 1; QFile::exists(QDir(dir).filePath(frameName(n))); ++n)
        if (!QFile::remove(QDir(dir).filePath(frameName(n))))
            throw IoError(PictureTool::tr("Impossibile togliere il fotogramma precedente \"%1\".")
                              .arg(QDir(dir).filePath(frameName(n)))
                              .toStdString());
    return frames;
}

QStringList videoArguments(const QString& dir, const QString& video) {
    return {"-framerate", QString::number(videoFrameRate), "-i", QDir(dir).filePath("frame_%05d.png"), "-pix_fmt",
            "yuv420p", video};
}

namespace {

// A word for a POSIX shell: as it is when it holds only safe characters,
// else in single quotes (a quote inside as '\'').
QString shellWord(const QString& word) {
    static const QRegularExpression safe("^[A-Za-z0-9_./%+:,=@-]+$");
    if (safe.match(word).hasMatch()) return word;
    QString quoted = word;
    quoted.replace("'", "'\\''");
    return "'" + quoted + "'";
}

} // namespace

QString videoCommand(const QString& dir, const QString& video) {
    QStringList words{"ffmpeg"};
    for (const QString& a : videoArguments(dir, video)) words << shellWord(a);
    return words.join(' ');
}

QString findFfmpeg() { return QStandardPaths::findExecutable("ffmpeg"); }

VideoOutcome writeDuctVideo(const PictureJob& job, const QString& video, int stride, const QString& ffmpegPath,
                            const QString& framesDir) {
    VideoOutcome outcome;
    if (ffmpegPath.isEmpty()) {
        outcome.frames = writeDuctAnimation(job, framesDir, stride);
        outcome.framesDir = framesDir;
        return outcome;
    }
    // Beside the video: the finished file is renamed into place within one
    // file system, and a failure leaves nothing under its name.
    const QFileInfo target(video);
    QTemporaryDir temp(target.absoluteDir().filePath(".condotto-video-XXXXXX"));
    if (!temp.isValid())
        throw IoError(PictureTool::tr("Impossibile creare una cartella temporanea accanto a \"%1\": %2")
                          .arg(video, temp.errorString())
                          .toStdString());
    outcome.frames = writeDuctAnimation(job, temp.path(), stride);
    const QString encoded = temp.filePath("video.mp4");
    QProcess ffmpeg;
    QStringList arguments{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    arguments << videoArguments(temp.path(), encoded);
    ffmpeg.start(ffmpegPath, arguments);
    if (!ffmpeg.waitForStarted(-1))
        throw IoError(PictureTool::tr("Impossibile avviare ffmpeg (\"%1\"): %2").arg(ffmpegPath, ffmpeg.errorString()).toStdString());
    ffmpeg.waitForFinished(-1);
    const bool crashed = ffmpeg.exitStatus() != QProcess::NormalExit;
    if (crashed || ffmpeg.exitCode() != 0 || QFileInfo(encoded).size() <= 0) {
        const QStringList said = QString::fromLocal8Bit(ffmpeg.readAllStandardError()).trimmed().split('\n');
        const QString status = crashed ? PictureTool::tr("terminato in modo anomalo")
                                       : PictureTool::tr("stato d'uscita %1").arg(ffmpeg.exitCode());
        throw IoError(PictureTool::tr("ffmpeg non ha scritto il video \"%1\" (%2): %3")
                          .arg(video, status, said.isEmpty() || said.back().isEmpty() ? PictureTool::tr("nessun messaggio") : said.back())
                          .toStdString());
    }
    if (std::rename(QFile::encodeName(encoded).constData(), QFile::encodeName(video).constData()) != 0)
        throw IoError(fileErrorText("scrivere", video.toStdString(), errno));
    outcome.written = true;
    return outcome;
}
