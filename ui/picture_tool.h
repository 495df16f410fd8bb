// Pictures of a saved result file without a user: the window is built
// (offscreen when the tool runs without a display), the file opened, the
// instant and quantity chosen, and the view saved as the window draws it.
// Used by condotto-export --immagine and --animazione; a QApplication must
// exist.
#pragma once

#include "run/run_history.h"

#include <QString>
#include <QStringList>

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

// The text written on a duct picture: its record's time, "t = 11.970 ms".
QString pictureTimeText(double tMs);

// Writes the duct chart at every stride-th record (the last one always) as
// dir/frame_00001.png, frame_00002.png, ... and returns the number of
// frames. dir is created when missing; frames numbered after these, left
// there by a longer animation, are removed. Every frame has an even width and
// height (what the usual video encodings, yuv420p, need) and its time
// written in the plot's top right corner.
int writeDuctAnimation(const PictureJob& job, const QString& dir, int stride = 1);

// Frames per second of the videos made from the frames.
constexpr int videoFrameRate = 25;

// The ffmpeg arguments that make an H.264-compatible MP4 (yuv420p, which
// every player reads) of the frames in dir.
QStringList videoArguments(const QString& dir, const QString& video);
// The same as a command to type in a shell, the paths quoted where needed.
QString videoCommand(const QString& dir, const QString& video);

struct VideoOutcome {
    int frames = 0;
    bool written = false;  // the MP4 is there
    QString framesDir;     // where the frames are when it is not (no ffmpeg)
};

// The duct animation as the MP4 video: the frames are written in a
// temporary folder beside video and ffmpeg (the program at ffmpegPath) made
// to encode them; the video is renamed into place once complete, and the
// frames removed. An empty ffmpegPath (no ffmpeg on PATH) writes the frames
// in framesDir instead and leaves the video to videoCommand. IoError when
// ffmpeg fails, naming its exit status and its last message: nothing is left
// under video's name.
VideoOutcome writeDuctVideo(const PictureJob& job, const QString& video, int stride, const QString& ffmpegPath,
                            const QString& framesDir);
// ffmpeg on PATH; empty when there is none.
QString findFfmpeg();
