#include "ui/view_pictures.h"

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "run/atomic_file.h"
#include "ui/position_time_map.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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

std::string pictureFailure(const char*, const std::string& path, int error) {
    return ViewPictures::tr("Impossibile scrivere l'immagine \"%1\": %2")
        .arg(QString::fromStdString(path), QString::fromStdString(systemReason(error)))
        .toStdString();
}

// The picture drawn into memory is written in one piece through the
// atomic-file unit, every write checked: a full disk is an error, never a
// picture cut short under its final name.
void writePicture(const QString& path, const QByteArray& bytes) {
    writeFileAtomically(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        pictureFailure);
}

// The view drawn by its own painting, unscaled, onto painter.
void drawView(QWidget& view, QPainter& painter) {
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

QByteArray svgBytes(QWidget& view) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view.size());
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(QStringLiteral("condotto"));
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), view.size()), Qt::white);
        drawView(view, painter);
    }
    return bytes;
}

// One page the view's size: at 72 dpi a point is a pixel of the view.
QByteArray pdfBytes(QWidget& view) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("condotto"));
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(view.size()), QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        drawView(view, painter);
    }
    return bytes;
}

QByteArray pngBytes(QWidget& view, const QString& path, double ratio) {
    const QImage image = viewImage(view, ratio);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) cannotWrite(path, ViewPictures::tr("codifica PNG non riuscita"));
    return bytes;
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
    case PictureFormat::png: writePicture(path, pngBytes(view, path, ratio)); break;
    case PictureFormat::svg: writePicture(path, svgBytes(view)); break;
    case PictureFormat::pdf: writePicture(path, pdfBytes(view)); break;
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
