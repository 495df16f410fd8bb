#include "ui/spectrum_panel.h"

#include "analysis/csv_export.h"
#include "ui/round_axis.h"
#include "ui/view_pictures.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPen>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// How many resonances the chart spans at least, and the highest peaks read out.
constexpr int shownResonances = 8;
constexpr int readPeaks = 5;

} // namespace

SpectrumPanel::SpectrumPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("SpectrumPanel1");
    traceBox = new QComboBox(this);
    traceBox->setObjectName("SpectrumTrace");
    traceBox->setAccessibleName(tr("traccia dello spettro"));
    endsBox = new QComboBox(this);
    endsBox->setObjectName("SpectrumEnds");
    endsBox->addItem(tr("valvola chiusa, estremo aperto: a/(4L)·(2n−1)"));
    endsBox->addItem(tr("aperto ai due estremi: a/(2L)·n"));
    endsBox->setAccessibleName(tr("estremi del condotto per le risonanze"));

    chart_ = new QChart;
    chart_->setTitle(tr("spettro d'ampiezza"));
    amplitude_ = new QLineSeries;
    amplitude_->setName(tr("ampiezza"));
    markers_ = new QLineSeries;
    markers_->setName(tr("risonanze"));
    QPen dashed(QColor(120, 120, 120));
    dashed.setStyle(Qt::DashLine);
    markers_->setPen(dashed);
    chart_->addSeries(markers_);
    chart_->addSeries(amplitude_);
    frequencyAxis_ = new QValueAxis;
    frequencyAxis_->setTitleText(tr("frequenza [Hz]"));
    amplitudeAxis_ = new QValueAxis;
    amplitudeAxis_->setTitleText(tr("ampiezza [atm]"));
    chart_->addAxis(frequencyAxis_, Qt::AlignBottom);
    chart_->addAxis(amplitudeAxis_, Qt::AlignLeft);
    for (QLineSeries* s : {amplitude_, markers_}) {
        s->attachAxis(frequencyAxis_);
        s->attachAxis(amplitudeAxis_);
    }
    view = new QChartView(chart_, this);
    view->setObjectName("SpectrumView");
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::HorizontalRubberBand);
    view->setToolTip(tr("trascinare per ingrandire una banda; clic destro per tornare indietro"));
    view->setMinimumSize(240, 180);

    readOut = new QLabel(this);
    readOut->setObjectName("SpectrumReadOut");
    readOut->setWordWrap(true);
    readOut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    csvButton = new QPushButton(tr("esporta CSV..."), this);
    pictureButton = new QPushButton(tr("salva immagine..."), this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(tr("traccia"), this));
    choices->addWidget(traceBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(csvButton);
    buttons->addWidget(pictureButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(endsBox);
    layout->addWidget(view, 1);
    layout->addWidget(readOut);
    layout->addLayout(buttons);

    connect(traceBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(endsBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    auto saveWith = [this](const QString& title, const QString& filter, auto write) {
        const QString path = QFileDialog::getSaveFileName(this, title, QString(), filter);
        if (path.isEmpty()) return;
        try {
            write(path);
        } catch (const std::exception& e) {
            QMessageBox::critical(this, tr("Errore"), QString::fromUtf8(e.what()));
        }
    };
    connect(csvButton, &QPushButton::clicked, this, [this, saveWith] {
        saveWith(tr("esporta lo spettro"), tr("tabelle CSV (*.csv)"), [this](const QString& p) { writeCsv(p); });
    });
    connect(pictureButton, &QPushButton::clicked, this, [this, saveWith] {
        saveWith(tr("salva l'immagine dello spettro"), tr("immagini (*.png *.svg *.pdf)"),
                 [this](const QString& p) { writePicture(p); });
    });
    setHistory(nullptr);
}

void SpectrumPanel::setHistory(const RunHistory* history) {
    history_ = history;
    setProbes(probes_);
}

void SpectrumPanel::setProbes(const std::vector<std::pair<int, double>>& probes) {
    probes_ = probes;
    const int chosen = traceBox->currentIndex();
    const QSignalBlocker quiet(traceBox);
    traceBox->clear();
    traceBox->addItem(tr("primo sensore"));
    traceBox->addItem(tr("secondo sensore"));
    for (const auto& [number, x] : probes_) traceBox->addItem(tr("sonda P%1 (%2 mm)").arg(number).arg(x, 0, 'g', 6));
    traceBox->setCurrentIndex(chosen >= 0 && chosen < traceBox->count() ? chosen : 0);
    refresh();
}

void SpectrumPanel::refresh() {
    spectrum_ = Spectrum{};
    peaks_.clear();
    resonances_.clear();
    soundSpeed_ = 0;
    amplitude_->clear();
    markers_->clear();
    const bool shown = history_ && history_->steps >= 2;
    csvButton->setEnabled(shown);
    pictureButton->setEnabled(shown);
    if (!shown) {
        readOut->setText(tr("nessun risultato: lo spettro appare dopo un calcolo o l'apertura di un file"));
        return;
    }
    const int index = traceBox->currentIndex();
    SpectrumSource source{index == 1 ? 2 : 1, 0.0};
    if (index >= 2) source = {0, probes_[static_cast<std::size_t>(index - 2)].second};
    try {
        spectrum_ = historySpectrum(*history_, source);
    } catch (const std::exception& e) {
        readOut->setText(QString::fromUtf8(e.what()));
        return;
    }
    peaks_ = spectrumPeaks(spectrum_, readPeaks);
    soundSpeed_ = meanSoundSpeed(*history_, 0, history_->steps - 1);
    const double length = history_->dx * history_->nMesh;  // [m]
    const double nyquist = spectrum_.frequency.back();
    const DuctEnds ends = endsBox->currentIndex() == 1 ? DuctEnds::openOpen : DuctEnds::openClosed;
    resonances_ = resonanceFrequencies(soundSpeed_, length, ends, nyquist);

    // The chart spans the first resonances and the highest peaks, at least
    // ten bins.
    double top = 10.0 * spectrum_.binWidth;
    if (resonances_.size() >= static_cast<std::size_t>(shownResonances)) top = std::max(top, resonances_[shownResonances - 1]);
    else if (!resonances_.empty()) top = std::max(top, resonances_.back());
    for (const SpectrumPeak& p : peaks_) top = std::max(top, 1.2 * p.frequency);
    top = std::min(top, nyquist);
    double highest = 0.0;
    QList<QPointF> points;
    for (std::size_t k = 1; k < spectrum_.amplitude.size() && spectrum_.frequency[k] <= top; ++k) {
        points.append({spectrum_.frequency[k], spectrum_.amplitude[k]});
        highest = std::max(highest, spectrum_.amplitude[k]);
    }
    amplitude_->replace(points);
    const double ceiling = highest > 0.0 ? 1.1 * highest : 1.0;
    QList<QPointF> lines;
    for (const double f : resonances_) {
        if (f > top) break;
        lines.append({f, 0.0});
        lines.append({f, ceiling});
        lines.append({f, 0.0});
    }
    markers_->replace(lines);
    setRoundRange(*frequencyAxis_, 0.0, top);
    setRoundRange(*amplitudeAxis_, 0.0, ceiling);

    QStringList read;
    for (const SpectrumPeak& p : peaks_)
        read << tr("%1 Hz: %2 atm").arg(p.frequency, 0, 'f', 1).arg(p.amplitude, 0, 'g', 4);
    QStringList marks;
    for (std::size_t n = 0; n < std::min<std::size_t>(resonances_.size(), 4); ++n)
        marks << QString::number(resonances_[n], 'f', 1);
    QString text = tr("picchi: %1").arg(read.isEmpty() ? QStringLiteral("-") : read.join("; "));
    text += "\n" + tr("risoluzione %1 Hz; risonanze (a = %2 m/s): %3 Hz")
                       .arg(spectrum_.binWidth, 0, 'g', 4)
                       .arg(soundSpeed_, 0, 'f', 1)
                       .arg(marks.isEmpty() ? QStringLiteral("-") : marks.join(", "));
    readOut->setText(text);
}

void SpectrumPanel::writeCsv(const QString& path) const {
    writeSpectrumCsv(spectrum_, "atm", path.toStdString());
}

void SpectrumPanel::writePicture(const QString& path) { saveViewPicture(*view, path); }
