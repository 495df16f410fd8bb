// Pictures of a saved result file without a user: the window is built
// (offscreen when the tool runs without a display), the file opened, the
// instant and quantity chosen, and the view saved as the window draws it.
// Used by condotto-export --immagine and --animazione; a QApplication must
// exist.
#pragma once

#include "run/run_history.h"

#include <QString>

#include <optional>
#include <string_view>

enum class PictureView { time, duct, map };

// "tempo", "condotto", "mappa".
std::optional<PictureView> pictureViewByName(std::string_view name);
// A quantity of the duct chart and the map by its Italian name or key:
// "pressione" (p), "temperatura" (T), "velocità" or "velocita" (u), ...
std::optional<Quantity> shownQuantityByName(std::string_view name);

struct PictureJob {
    QString resultFile;
    PictureView view = PictureView::duct;
    std::optional<double> timeMs;  // the duct chart's and map's instant; default the last record
    Quantity quantity = Quantity::pressure;
};

// Writes the picture of job to path (format from the extension). IoError
// for a file that cannot be read or written, InputError for a wrong
// extension.
void writePicture(const PictureJob& job, const QString& path);

// Writes the duct chart at every stride-th record (the last one always) as
// dir/frame_00001.png, frame_00002.png, ... and returns the number of
// frames. dir is created when missing.
int writeDuctAnimation(const PictureJob& job, const QString& dir, int stride = 1);
