#include "ui/picture_tool.h"

#include "numeric/errors.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/history_views.h"
#include "ui/view_pictures.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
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
    case PictureView::duct: saveViewPicture(*window->Chart1, path); break;
    case PictureView::map:
        saveMapPicture(*window->history(), job.quantity, window->cursor(), mapSize, path);
        break;
    }
}

int writeDuctAnimation(const PictureJob& job, const QString& dir, int stride) {
    if (stride < 1) throw InputError(PictureTool::tr("Il passo dell'animazione deve essere almeno 1.").toStdString());
    if (!QDir().mkpath(dir))
        throw IoError(PictureTool::tr("Impossibile creare la cartella \"%1\".").arg(dir).toStdString());
    const auto window = openWindow(job);
    const int records = window->history()->steps;
    int frames = 0;
    for (int k = 0;; k = std::min(k + stride, records - 1)) {
        window->player().seek(k);
        QCoreApplication::processEvents();
        ++frames;
        saveViewPicture(*window->Chart1, QDir(dir).filePath(QString("frame_%1.png").arg(frames, 5, 10, QChar('0'))));
        if (k == records - 1) break;
    }
    return frames;
}
