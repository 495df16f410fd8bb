// The dock "spettro": the amplitude spectrum of a sensor's or a probe's
// pressure trace over the whole run (analysis/spectrum, Hann window), the
// duct's resonances marked on it (closed at the shut valve and open at the
// far end, a/(4L) (2n - 1), or open at both, a/(2L) n, with a the speed of
// sound of the run's gas, meanSoundSpeed), and the frequency and amplitude
// of its highest peaks read out beneath. Its table goes to CSV and its
// chart to a picture.
#pragma once

#include "analysis/spectrum.h"
#include "run/run_history.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

class SpectrumPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SpectrumPanel)

public:
    explicit SpectrumPanel(QWidget* parent = nullptr);

    // The history shown (null: none); the panel keeps the pointer until the
    // next call.
    void setHistory(const RunHistory* history);
    // The window's probes: (number, position [mm]), offered as traces.
    void setProbes(const std::vector<std::pair<int, double>>& probes);

    const Spectrum& spectrum() const { return spectrum_; }
    const std::vector<SpectrumPeak>& peaks() const { return peaks_; }
    const std::vector<double>& resonances() const { return resonances_; }
    double soundSpeed() const { return soundSpeed_; }

    // Writes the table (f [Hz], amplitude [atm]) and the chart's picture
    // (PNG, SVG or PDF by the extension); errors as exceptions.
    void writeCsv(const QString& path) const;
    void writePicture(const QString& path);

    QComboBox* traceBox;
    QComboBox* endsBox;
    QChartView* view;
    QLabel* readOut;
    QPushButton* csvButton;
    QPushButton* pictureButton;

private:
    void refresh();

    const RunHistory* history_ = nullptr;
    std::vector<std::pair<int, double>> probes_;
    Spectrum spectrum_;
    std::vector<SpectrumPeak> peaks_;
    std::vector<double> resonances_;
    double soundSpeed_ = 0;
    QChart* chart_;
    QLineSeries* amplitude_;
    QLineSeries* markers_;
    QValueAxis* frequencyAxis_;
    QValueAxis* amplitudeAxis_;
};
