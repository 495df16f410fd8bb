// Pictures and tables out of the window and of condotto-export: each view
// in each format, at the pixel sizes asked for; a chart on the clipboard;
// the CSV items of the menu "esporta"; the command line's --immagine and
// --animazione and their errors, which leave nothing under the final name.
#include "ui/SorrinMain.h"

#include "result_fixture.h"
#include "numeric/errors.h"
#include "ui/chart_layer.h"
#include "ui/export_menu.h"
#include "ui/picture_tool.h"
#include "ui/position_time_map.h"
#include "ui/result_files.h"
#include "ui/view_pictures.h"

#include <QBitArray>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray head(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

// Runs condotto-export with arguments; its exit code, stderr in *err.
int exportTool(const QStringList& arguments, QString* err = nullptr,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QString::fromUtf8(CONDOTTO_EXPORT_PROGRAM), arguments);
    if (!p.waitForFinished(60000)) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Something is drawn: not all of the image is the white background.
bool drawn(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image != white;
}

// The dark pixels (text, not the coloured traces and markers) of the duct
// chart's top right corner, where the record's time is written.
QBitArray timeText(const QImage& image) {
    constexpr int w = 220, h = 50;
    QBitArray dark(w * h);
    if (image.width() < w || image.height() < h) return dark;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor c = image.pixelColor(image.width() - w + x, y);
            dark.setBit(y * w + x, c.red() < 90 && c.green() < 90 && c.blue() < 90);
        }
    return dark;
}

int countLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().count('\n');
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { errors_.clear(); }
    void eachViewInEachFormat();
    void clipboardHoldsTheChart();
    void wrongNameLeavesNothing();
    void menuWritesTheTables();
    void tablesAndSaveAsNeedAResult();
    void commandLinePictures();
    void commandLineAnimation();
    void commandLineVideo();
    void commandLineErrors();
    void aFullDiskIsAnError();
    void tablesInTheSpreadsheetDialect();

private:
    std::unique_ptr<TDulvaneMainW> openFixture();

    QTemporaryDir dir_;
    Fixture fixture_;
    QStringList errors_;
};

void TestPictures::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
    fixture_.records = 7;
    fixture_.nMesh = 5;
    fixture_.write("saved.cnd");
}

std::unique_ptr<TDulvaneMainW> TestPictures::openFixture() {
    auto w = std::make_unique<TDulvaneMainW>();
    w->setErrorDisplay([this](const QString& message) { errors_ << message; });
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    if (!w->openResultFile("saved.cnd")) return nullptr;
    return w;
}

void TestPictures::eachViewInEachFormat() {
    auto w = openFixture();
    QVERIFY(w);
    w->MapDock->show();
    QTest::qWait(20);
    struct View {
        const char* name;
        ExportMenu::View view;
        QWidget* widget;
    };
    const View views[] = {{"tempo", ExportMenu::View::time, w->Chart2},
                          {"condotto", ExportMenu::View::duct, w->Chart1},
                          {"mappa", ExportMenu::View::map, w->Map1}};
    for (const View& v : views) {
        const QString name = QString::fromUtf8(v.name);
        const QSize size = v.widget->size();
        QVERIFY(!size.isEmpty());
        for (double ratio : {1.0, 2.0}) {
            const QString png = name + QString("-%1.png").arg(ratio);
            w->Esporta1->savePicture(v.view, png, ratio);
            const QImage image(png);
            QCOMPARE(image.size(), size * ratio);
            QVERIFY2(drawn(image), qPrintable(png));
        }
        w->Esporta1->savePicture(v.view, name + ".svg", 1);
        QSvgRenderer svg(name + ".svg");
        QVERIFY2(svg.isValid(), qPrintable(name));
        QCOMPARE(svg.viewBox().size(), size);
        w->Esporta1->savePicture(v.view, name + ".pdf", 1);
        QCOMPARE(head(name + ".pdf", 5), QByteArray("%PDF-"));
        QVERIFY(QFile(name + ".pdf").size() > 1000);
    }
    // The map while its dock is closed: a picture of its own size.
    w->MapDock->hide();
    w->Esporta1->savePicture(ExportMenu::View::map, "closed-map.png", 1);
    QCOMPARE(QImage("closed-map.png").size(), QSize(900, 600));
    QCOMPARE(errors_, QStringList());
}

void TestPictures::clipboardHoldsTheChart() {
    auto w = openFixture();
    QVERIFY(w);
    w->Esporta1->copyToClipboard(ExportMenu::View::time);
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), w->Chart2->size() * w->devicePixelRatioF());
}

// An unknown extension and a folder that does not exist: an error and no
// file, neither the final one nor a temporary one beside it.
void TestPictures::wrongNameLeavesNothing() {
    auto w = openFixture();
    QVERIFY(w);
    QDir().mkdir("empty");
    QVERIFY_THROWS_EXCEPTION(std::exception, w->Esporta1->savePicture(ExportMenu::View::duct, "empty/x.gif", 1));
    QVERIFY_THROWS_EXCEPTION(std::exception, w->Esporta1->savePicture(ExportMenu::View::duct, "missing/x.png", 1));
    QCOMPARE(QDir("empty").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!QFile::exists("missing"));
    // Through the menu the error is shown, not thrown.
    w->Esporta1->askPath = [](const QString&, const QString&, const QString&) { return QString("missing/t.csv"); };
    w->Esporta1->menu()->findChild<QAction*>("EsportaTracce")->trigger();
    QCOMPARE(errors_.size(), 1);
}

void TestPictures::menuWritesTheTables() {
    auto w = openFixture();
    QVERIFY(w);
    w->player().seek(3);
    QString next;
    w->Esporta1->askPath = [&next](const QString&, const QString&, const QString&) { return next; };
    auto choose = [&](const char* item, const char* path) {
        next = QString::fromUtf8(path);
        w->Esporta1->menu()->findChild<QAction*>(item)->trigger();
    };
    choose("EsportaTracce", "tracce.csv");
    choose("EsportaProfilo", "profilo.csv");
    choose("EsportaCampo", "campo.csv");
    QCOMPARE(errors_, QStringList());
    QCOMPARE(countLines("tracce.csv"), 1 + fixture_.records);
    QCOMPARE(countLines("profilo.csv"), 1 + fixture_.nMesh);
    QCOMPARE(countLines("campo.csv"), 1 + fixture_.records * fixture_.nMesh);
    // The profile at the cursor's record (the fourth): its first mesh's pLeft.
    QFile profile("profilo.csv");
    QVERIFY(profile.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = profile.readAll().split('\n');
    QVERIFY(rows.size() > 1);
    QVERIFY2(rows[1].contains(QByteArray::number(Fixture::pLeft(4, 1))), rows[1].constData());
}

// Before any result the tables and "salva risultati con nome..." cannot be
// chosen (they would ask for a file name and then refuse); with a result
// shown they can, and a garbage file opened after it leaves them so.
void TestPictures::tablesAndSaveAsNeedAResult() {
    TDulvaneMainW w;
    w.setErrorDisplay([this](const QString& message) { errors_ << message; });
    const std::vector<QAction*> items = {w.Esporta1->menu()->findChild<QAction*>("EsportaTracce"),
                                         w.Esporta1->menu()->findChild<QAction*>("EsportaProfilo"),
                                         w.Esporta1->menu()->findChild<QAction*>("EsportaCampo"),
                                         w.Files1->menu()->findChild<QAction*>("SalvaRisultati")};
    for (QAction* a : items) QVERIFY2(a && !a->isEnabled(), a ? qPrintable(a->objectName()) : "missing");
    QVERIFY(w.openResultFile("saved.cnd"));
    for (QAction* a : items) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    {
        QFile garbage("garbage.cnd");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("niente\n");
    }
    QVERIFY(!w.openResultFile("garbage.cnd"));
    for (QAction* a : items) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
}

void TestPictures::commandLinePictures() {
    QString err;
    struct Case {
        const char* view;
        const char* out;
        QSize size;  // of a PNG; empty: SVG or PDF
    };
    const Case cases[] = {{"tempo", "cli-tempo.png", {}}, {"condotto", "cli-condotto.svg", {}},
                          {"mappa", "cli-mappa.pdf", {}}, {"mappa", "cli-mappa.png", QSize(900, 600)}};
    for (const Case& c : cases) {
        QCOMPARE(exportTool({"saved.cnd", "--immagine", c.view, c.out, "--tempo", "0.1"}, &err), 0);
        const QString out = QString::fromUtf8(c.out);
        QVERIFY2(QFile::exists(out), qPrintable(err));
        if (out.endsWith(".png")) {
            const QImage image(out);
            QVERIFY(!image.isNull());
            if (!c.size.isEmpty()) QCOMPARE(image.size(), c.size);
        } else if (out.endsWith(".svg")) {
            QVERIFY(QSvgRenderer(out).isValid());
        } else {
            QCOMPARE(head(out, 5), QByteArray("%PDF-"));
        }
    }
    QCOMPARE(exportTool({"saved.cnd", "--immagine", "condotto", "cli-t.png", "--grandezza", "temperatura"}, &err), 0);
}

void TestPictures::commandLineAnimation() {
    QString err;
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "frames"}, &err), 0);
    // With the command that makes a video of them.
    QVERIFY2(err.contains("ffmpeg -framerate 25 -i frames/frame_%05d.png -pix_fmt yuv420p "), qPrintable(err));
    QStringList frames = QDir("frames").entryList({"*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(frames.size(), fixture_.records);
    QCOMPARE(frames.first(), QString("frame_00001.png"));
    QCOMPARE(frames.last(), QString("frame_00007.png"));
    // Every third record and the last: records 1, 4, 7.
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "every3", "--passo", "3"}, &err), 0);
    QCOMPARE(QDir("every3").entryList({"*.png"}, QDir::Files).size(), 3);
    // The frames differ: the duct chart follows the records.
    QVERIFY(QImage("frames/frame_00001.png") != QImage("frames/frame_00002.png"));
    // Every frame of even width and height, for yuv420p video; each with
    // its own time written in the top right corner, as the duct picture.
    for (const QString& name : frames) {
        const QImage frame("frames/" + name);
        QVERIFY2(frame.width() % 2 == 0 && frame.height() % 2 == 0,
                 qPrintable(QString("%1: %2 x %3").arg(name).arg(frame.width()).arg(frame.height())));
    }
    const QBitArray first = timeText(QImage("frames/frame_00001.png"));
    QVERIFY(first.count(true) > 20);
    QVERIFY(first != timeText(QImage("frames/frame_00002.png")));
    QCOMPARE(exportTool({"saved.cnd", "--immagine", "condotto", "cli-duct.png", "--tempo",
                         QString::number(Fixture::time(1) * 1000.0, 'g', 12)}, &err), 0);
    QCOMPARE(timeText(QImage("cli-duct.png")), first);
    // A shorter animation into the same folder: only its own frames stay.
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "frames", "--passo", "3"}, &err), 0);
    QCOMPARE(QDir("frames").entryList({"*.png"}, QDir::Files).size(), 3);
}

// --animazione OUT.mp4: with ffmpeg the video (yuv420p, every frame), and
// nothing else beside it; without ffmpeg on PATH the frames and the exact
// command; an ffmpeg that fails leaves no video and says so.
void TestPictures::commandLineVideo() {
    QString err;
    // No ffmpeg on PATH.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    bare.insert("PATH", dir_.path() + "/no-programs");
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "senza.mp4"}, &err, bare), 0);
    QVERIFY(!QFile::exists("senza.mp4"));
    QCOMPARE(QDir("senza_fotogrammi").entryList({"*.png"}, QDir::Files).size(), fixture_.records);
    QVERIFY2(err.contains("ffmpeg -framerate 25 -i senza_fotogrammi/frame_%05d.png -pix_fmt yuv420p senza.mp4"),
             qPrintable(err));

    // An ffmpeg that fails: exit 1, its status and last words in the
    // message, no video, no temporary folder left.
    QVERIFY(QDir().mkpath("fake-bin"));
    QFile fake("fake-bin/ffmpeg");
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\necho 'prima riga' >&2\necho 'codifica impossibile' >&2\nexit 3\n");
    fake.close();
    fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner);
    QProcessEnvironment failing = QProcessEnvironment::systemEnvironment();
    failing.insert("PATH", dir_.path() + "/fake-bin");
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "rotto.mp4"}, &err, failing), 1);
    QVERIFY2(err.contains("rotto.mp4") && err.contains("3") && err.contains("codifica impossibile"), qPrintable(err));
    QVERIFY(!QFile::exists("rotto.mp4"));
    QVERIFY(QDir().entryList({".condotto-video-*"}, QDir::Dirs | QDir::Hidden).isEmpty());

    const QString ffmpeg = findFfmpeg();
    if (ffmpeg.isEmpty()) QSKIP("ffmpeg is not installed: the video itself is not made");
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "condotto.mp4"}, &err), 0);
    QVERIFY2(head("condotto.mp4", 8).mid(4) == "ftyp", qPrintable(err));
    QVERIFY(QDir().entryList({".condotto-video-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    QVERIFY(!QDir("condotto_fotogrammi").exists());
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty()) return;
    QProcess probe;
    probe.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries", "stream=pix_fmt,nb_read_frames", "-of",
                          "default=noprint_wrappers=1", "condotto.mp4"});
    QVERIFY(probe.waitForFinished(60000));
    const QString said = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(said.contains("pix_fmt=yuv420p"), qPrintable(said));
    QVERIFY2(said.contains(QString("nb_read_frames=%1").arg(fixture_.records)), qPrintable(said));
}

void TestPictures::commandLineErrors() {
    QString err;
    // 2 for a refused command line, 1 for a file that cannot be read or written.
    const struct {
        QStringList args;
        int status;
    } wrong[] = {{{"saved.cnd", "--immagine", "vista", "x.png"}, 2},
                 {{"saved.cnd", "--immagine", "tempo", "x.gif"}, 2},
                 {{"missing.cnd", "--immagine", "tempo", "x.png"}, 1},
                 {{"saved.cnd", "--immagine", "tempo", "nofolder/x.png"}, 1},
                 {{"saved.cnd", "--immagine", "condotto", "x.png", "--grandezza", "colore"}, 2},
                 {{"saved.cnd", "--tempo", "3"}, 2}};
    for (const auto& c : wrong) {
        QVERIFY2(exportTool(c.args, &err) == c.status, qPrintable(c.args.join(' ')));
        QVERIFY2(!err.trimmed().isEmpty(), qPrintable(c.args.join(' ')));
    }
    QVERIFY(!QFile::exists("x.png") && !QFile::exists("x.gif") && !QFile::exists("nofolder"));
    // The system's reason in the user's language, not Qt's English text.
    for (const char* out : {"nofolder/x.png", "nofolder/x.svg", "nofolder/x.pdf"}) {
        QCOMPARE(exportTool({"saved.cnd", "--immagine", "tempo", out}, &err), 1);
        QVERIFY2(err.contains("file o cartella inesistente") || err.contains("no such file or directory"),
                 qPrintable(err));
        QVERIFY2(!err.contains("No such file"), qPrintable(err));  // Qt's own English text
    }
}

// A full device (a link to /dev/full, written in place): every picture of
// the window and of condotto-export fails with the system's reason instead
// of reporting success over a picture cut short; an animation stops at the
// frame that cannot be written.
void TestPictures::aFullDiskIsAnError() {
    if (!QFile::exists("/dev/full")) QSKIP("no full device");
    const char* reason = "spazio esaurito sul dispositivo";
    auto w = openFixture();
    QVERIFY(w);
    for (const char* name : {"full.png", "full.svg", "full.pdf"}) {
        QVERIFY(QFile::link("/dev/full", name));
        try {
            w->Esporta1->savePicture(ExportMenu::View::time, name, 1);
            QFAIL(name);
        } catch (const IoError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
        }
    }
    QString err;
    QCOMPARE(exportTool({"saved.cnd", "--immagine", "tempo", "full.svg"}, &err), 1);
    QVERIFY2(err.contains(reason), qPrintable(err));
    QVERIFY(QDir().mkdir("fullframes"));
    QVERIFY(QFile::link("/dev/full", "fullframes/frame_00003.png"));
    QCOMPARE(exportTool({"saved.cnd", "--animazione", "fullframes"}, &err), 1);
    QVERIFY2(err.contains(reason) && !err.contains("fotogrammi scritti"), qPrintable(err));
}

// "formato CSV" chooses the spreadsheet dialect for the tables, and the
// next window remembers it.
void TestPictures::tablesInTheSpreadsheetDialect() {
    {
        auto w = openFixture();
        QVERIFY(w);
        QCOMPARE(w->Esporta1->dialect().separator, ',');
        w->Esporta1->menu()->findChild<QAction*>("CsvItaliano")->trigger();
        w->Esporta1->saveTraces("tracce_it.csv");
        QVERIFY(head("tracce_it.csv", 200).contains(";p sensore 1 [atm];"));
        QVERIFY(!head("tracce_it.csv", 4000).contains('.'));
    }
    auto w = openFixture();
    QVERIFY(w);
    QCOMPARE(w->Esporta1->dialect().separator, ';');
    QVERIFY(w->Esporta1->menu()->findChild<QAction*>("CsvItaliano")->isChecked());
    w->Esporta1->menu()->findChild<QAction*>("CsvRfc")->trigger();
    QCOMPARE(w->Esporta1->dialect().separator, ',');
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
