#include "ui/view_pictures.h"

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "ui/position_time_map.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

#include <cerrno>
#include <cmath>

namespace {

struct ViewPictures {
    Q_DECLARE_TR_FUNCTIONS(ViewPictures)
};

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) {
    throw IoError(ViewPictures::tr("Impossibile scrivere l'immagine \"%1\": %2").arg(path, reason).toStdString());
}

// The reason of a failed open or commit in the user's language: Qt's
// errorString() is English text, the system's errno (kept by Qt's failed
// call) is named by systemReason; Qt's text only when errno says nothing.
[[noreturn]] void cannotWrite(const QSaveFile& file, int error) {
    cannotWrite(file.fileName(), error != 0 ? QString::fromStdString(systemReason(error)) : file.errorString());
}

void commit(QSaveFile& file) {
    errno = 0;
    if (!file.commit()) cannotWrite(file, errno);
}

void open(QSaveFile& file) {
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) cannotWrite(file, errno);
}

// The view drawn by its own painting, unscaled, onto painter.
void drawView(QWidget& view, QPainter& painter) {
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void saveSvg(QWidget& view, const QString& path) {
    QSaveFile file(path);
    open(file);
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(view.size());
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(QStringLiteral("condotto"));
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), view.size()), Qt::white);
        drawView(view, painter);
    }
    commit(file);
}

// One page the view's size: at 72 dpi a point is a pixel of the view.
void savePdf(QWidget& view, const QString& path) {
    QSaveFile file(path);
    open(file);
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("condotto"));
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(view.size()), QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        drawView(view, painter);
    }
    commit(file);
}

void savePng(QWidget& view, const QString& path, double ratio) {
    const QImage image = viewImage(view, ratio);
    QSaveFile file(path);
    open(file);
    if (!image.save(&file, "PNG")) cannotWrite(path, ViewPictures::tr("codifica PNG non riuscita"));
    commit(file);
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return PictureFormat::png;
    if (suffix == "svg") return PictureFormat::svg;
    if (suffix == "pdf") return PictureFormat::pdf;
    return std::nullopt;
}

QImage viewImage(QWidget& view, double ratio) {
    const QSize pixels(static_cast<int>(std::lround(view.width() * ratio)),
                       static_cast<int>(std::lround(view.height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawView(view, painter);
    return image;
}

void saveViewPicture(QWidget& view, const QString& path, double ratio) {
    const auto format = pictureFormatOf(path);
    if (!format)
        throw InputError(
            ViewPictures::tr("Formato d'immagine non riconosciuto in \"%1\": usare l'estensione .png, .svg o .pdf.").arg(path).toStdString());
    if (view.width() <= 0 || view.height() <= 0) cannotWrite(path, ViewPictures::tr("la vista non ha dimensioni"));
    switch (*format) {
    case PictureFormat::png: savePng(view, path, ratio); break;
    case PictureFormat::svg: saveSvg(view, path); break;
    case PictureFormat::pdf: savePdf(view, path); break;
    }
}

void copyViewToClipboard(QWidget& view) {
    QGuiApplication::clipboard()->setImage(viewImage(view, view.devicePixelRatioF()));
}

void saveMapPicture(const RunHistory& history, Quantity q, int k, QSize size, const QString& path, double ratio) {
    PositionTimeMap map;
    map.resize(size);
    map.setHistory(&history, q);
    map.setCursorRecord(k);
    saveViewPicture(map, path, ratio);
}
