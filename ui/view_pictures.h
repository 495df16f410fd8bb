// Pictures of the views: a chart or the position-time map as it is drawn on
// screen, saved as PNG (at a pixel ratio: its size times the ratio in
// pixels), SVG (vector, Qt SVG) or PDF (vector, one page the size of the
// view), or copied to the clipboard as an image. The format follows the
// file's extension. Each picture is drawn into memory and written through
// the atomic-file unit (run/atomic_file.h), every write checked: an error
// (a full disk) leaves nothing under the final name and is an IoError with
// the system's reason.
#pragma once

#include "run/run_history.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

enum class PictureFormat { png, svg, pdf };

// The format of a file name's extension (.png, .svg, .pdf; any case).
std::optional<PictureFormat> pictureFormatOf(const QString& path);

// The view drawn into an image of its size times ratio pixels, on white.
QImage viewImage(QWidget& view, double ratio);

// Writes a picture of view to path; ratio applies to PNG only. InputError
// for an extension that is not a picture format, IoError when the file
// cannot be written.
void saveViewPicture(QWidget& view, const QString& path, double ratio = 1);

// The view's image at the screen's pixel ratio on the clipboard.
void copyViewToClipboard(QWidget& view);

// A picture of the map of quantity q of history with the cursor at record k,
// drawn on a map of its own of the given size (the window's map may be
// closed or small).
void saveMapPicture(const RunHistory& history, Quantity q, int k, QSize size, const QString& path, double ratio = 1);
