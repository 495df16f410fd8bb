// The workbench's tool bar: the replay controls (start, one record back,
// play/pause, one record forward, end, the time slider, the speed), the
// current time in ms and step number, the quantity shown by the duct chart
// and the map, and the zoom reset. It only shows and reports; the window
// connects it to the player and the views.
#pragma once

#include "run/run_history.h"
#include "ui/replay_player.h"

#include <QToolBar>

class QAction;
class QComboBox;
class QLabel;
class QSlider;

class ReplayBar : public QToolBar {
public:
    explicit ReplayBar(QWidget* parent = nullptr);

    // The slider's range: records 0 ... records - 1 (disabled with none).
    void setRecords(int records);
    // Shows record k (0-based) at time tMs [ms] of a run of `steps` records.
    void showRecord(int k, double tMs, int steps);
    void setPlaying(bool playing);

    ReplaySpeed speed() const;
    Quantity quantity() const;

    QAction* startAction;
    QAction* backAction;
    QAction* playAction;
    QAction* forwardAction;
    QAction* endAction;
    QAction* resetZoomAction;
    QSlider* slider;
    QComboBox* speedBox;
    QComboBox* quantityBox;
    QLabel* timeLabel;
};
