#include "ui/replay_bar.h"

#include <QCoreApplication>

#include "ui/history_views.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace {

struct SpeedChoice {
    const char* label;
    ReplaySpeed speed;
};
const SpeedChoice speedChoices[] = {
    {"¼×", {0.25, 0}},  {"½×", {0.5, 0}}, {"1×", {1, 0}}, {"2×", {2, 0}}, {"4×", {4, 0}},
    {QT_TRANSLATE_NOOP("ReplayBar", "tempo reale ×10"), {1, 10}},
    {QT_TRANSLATE_NOOP("ReplayBar", "tempo reale ×100"), {1, 100}},
    {QT_TRANSLATE_NOOP("ReplayBar", "tempo reale ×1000"), {1, 1000}},
};
constexpr int defaultSpeed = 2;  // 1x: one record per painted frame

} // namespace

ReplayBar::ReplayBar(QWidget* parent) : QToolBar(QCoreApplication::translate("ReplayBar", "riproduzione"), parent) {
    setObjectName("ReplayBar1");
    QStyle* s = style();
    auto action = [&](QStyle::StandardPixmap icon, const char* text, const char* name) {
        const QString shown = QCoreApplication::translate("ReplayBar", text);
        QAction* a = addAction(s->standardIcon(icon), shown);
        a->setObjectName(name);
        a->setToolTip(shown);
        return a;
    };
    startAction = action(QStyle::SP_MediaSkipBackward, QT_TRANSLATE_NOOP("ReplayBar", "inizio (Home)"), "inizio1");
    backAction = action(QStyle::SP_MediaSeekBackward, QT_TRANSLATE_NOOP("ReplayBar", "un passo indietro (←)"), "indietro1");
    playAction = action(QStyle::SP_MediaPlay, QT_TRANSLATE_NOOP("ReplayBar", "riproduci / pausa (spazio)"), "riproduci1");
    forwardAction = action(QStyle::SP_MediaSeekForward, QT_TRANSLATE_NOOP("ReplayBar", "un passo avanti (→)"), "avanti1");
    endAction = action(QStyle::SP_MediaSkipForward, QT_TRANSLATE_NOOP("ReplayBar", "fine (End)"), "fine1");

    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName("TimeSlider1");
    slider->setMinimumWidth(160);
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setToolTip(QCoreApplication::translate("ReplayBar", "istante mostrato"));
    addWidget(slider);

    timeLabel = new QLabel(this);
    timeLabel->setObjectName("TimeLabel1");
    timeLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QCoreApplication::translate("ReplayBar", "t = %1 ms  passo %2 / %3").arg("00.000", "0000", "0000")) + 8);
    addWidget(timeLabel);

    addSeparator();
    speedBox = new QComboBox(this);
    speedBox->setObjectName("SpeedBox1");
    speedBox->setToolTip(QCoreApplication::translate("ReplayBar", "velocità della riproduzione"));
    speedBox->setFocusPolicy(Qt::NoFocus);
    for (const SpeedChoice& c : speedChoices) speedBox->addItem(QCoreApplication::translate("ReplayBar", c.label));
    speedBox->setCurrentIndex(defaultSpeed);
    addWidget(speedBox);

    quantityBox = new QComboBox(this);
    quantityBox->setObjectName("QuantityBox1");
    quantityBox->setToolTip(QCoreApplication::translate("ReplayBar", "grandezza del grafico del condotto e della mappa"));
    quantityBox->setFocusPolicy(Qt::NoFocus);
    for (Quantity q : shownQuantities) quantityBox->addItem(quantityName(q));
    addWidget(quantityBox);

    resetZoomAction = addAction(s->standardIcon(QStyle::SP_BrowserReload), QCoreApplication::translate("ReplayBar", "zoom iniziale"));
    resetZoomAction->setObjectName("zoom1");
    resetZoomAction->setToolTip(QCoreApplication::translate("ReplayBar", "riporta tutti i grafici alla scala iniziale"));
    setRecords(0);
}

void ReplayBar::setRecords(int records) {
    const QSignalBlocker block(slider);
    slider->setRange(0, std::max(0, records - 1));
    slider->setValue(0);
    slider->setEnabled(records > 0);
    for (QAction* a : {startAction, backAction, playAction, forwardAction, endAction}) a->setEnabled(records > 0);
    if (records == 0) timeLabel->setText(QCoreApplication::translate("ReplayBar", "nessun risultato"));
}

void ReplayBar::showRecord(int k, double tMs, int steps) {
    {
        const QSignalBlocker block(slider);
        slider->setValue(k);
    }
    timeLabel->setText(QCoreApplication::translate("ReplayBar", "t = %1 ms  passo %2 / %3").arg(tMs, 0, 'f', 3).arg(k + 1).arg(steps));
}

void ReplayBar::setPlaying(bool playing) {
    playAction->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

ReplaySpeed ReplayBar::speed() const {
    const int i = speedBox->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(speedChoices)) ? speedChoices[i].speed : ReplaySpeed{};
}

Quantity ReplayBar::quantity() const {
    const int i = quantityBox->currentIndex();
    return i >= 0 && i < static_cast<int>(shownQuantities.size()) ? shownQuantities[i] : Quantity::pressure;
}
