#include "ui/compare_panel.h"

#include "analysis/compare.h"
#include "numeric/errors.h"
#include "ui/SorrinMain.h"
#include "ui/chart_layer.h"
#include "ui/probe_list.h"
#include "ui/replay_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <exception>

namespace {

const QColor ghostColor(175, 175, 175);  // lighter than the plenum temperature's grey
// Overlays: colours apart from the run's green, red and yellow.
const std::array<QColor, 5> overlayColors = {QColor(30, 90, 200), QColor(140, 60, 170), QColor(0, 150, 160),
                                             QColor(120, 80, 30), QColor(200, 60, 140)};

Trace traceOf(const RunHistory& h, const std::vector<double>& values, const QString& name) {
    Trace t;
    t.name = name.toStdString();
    t.time.assign(h.time.begin(), h.time.begin() + std::min<std::size_t>(h.time.size(), values.size()));
    t.value.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(t.time.size()));
    return t;
}

// The pressures of a run against time: plenum and sensors.
std::vector<Trace> runTraces(const RunHistory& h, const QString& prefix) {
    return {traceOf(h, h.plenumPressure, prefix + ComparePanel::tr("plenum")),
            traceOf(h, h.sensor1, prefix + ComparePanel::tr("primo sensore")),
            traceOf(h, h.sensor2, prefix + ComparePanel::tr("secondo sensore"))};
}

QList<QPointF> pointsOf(const Trace& t) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(t.time.size()));
    for (std::size_t i = 0; i < t.time.size(); ++i) points.append(QPointF(t.time[i] * 1000.0, t.value[i]));
    return points;
}

QString number(double v, int digits = 6) { return std::isfinite(v) ? QString::number(v, 'g', digits) : "-"; }

// The text of a pressure in Pa as the reference field shows it: kPa.
QString kPaText(double pa) { return QString::number(pa / 1e3, 'g', 12) + " kPa"; }

} // namespace

MeasuredOptionsDialog::MeasuredOptionsDialog(QWidget* parent, const QString& path, const QString& problem,
                                             const MeasuredOptions& shown)
    : QDialog(parent) {
    setWindowTitle(tr("opzioni delle misure"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(QFileInfo(path).fileName()));
    error = new QLabel(problem);
    error->setWordWrap(true);
    error->setVisible(!problem.isEmpty());
    form->addRow(error);
    const QString fromHeader = tr("dall'intestazione");
    time = new QComboBox;
    time->addItems({fromHeader, "ms", "s"});
    if (shown.timeUnit) time->setCurrentIndex(*shown.timeUnit == TimeUnit::ms ? 1 : 2);
    pressure = new QComboBox;
    pressure->addItems({fromHeader, "kPa", "bar", "Pa", "atm"});
    if (shown.pressureUnit) pressure->setCurrentText(pressureUnitName(*shown.pressureUnit));
    gauge = new QCheckBox(tr("pressioni relative (si aggiunge la pressione di riferimento)"));
    gauge->setChecked(shown.gauge);
    reference = new QLineEdit(kPaText(shown.referencePa));
    reference->setToolTip(tr("pressione assoluta a cui sono riferite le misure, con la sua unità: Pa, kPa, bar o atm"));
    reference->setEnabled(shown.gauge);
    QObject::connect(gauge, &QCheckBox::toggled, reference, &QLineEdit::setEnabled);
    form->addRow(tr("tempo"), time);
    form->addRow(tr("pressione"), pressure);
    form->addRow(gauge);
    form->addRow(tr("pressione di riferimento"), reference);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<MeasuredOptions> MeasuredOptionsDialog::options() const {
    MeasuredOptions o;
    if (time->currentIndex() > 0) o.timeUnit = timeUnitByName(time->currentText().toStdString());
    if (pressure->currentIndex() > 0) o.pressureUnit = pressureUnitByName(pressure->currentText().toStdString());
    o.gauge = gauge->isChecked();
    // A decimal comma as the Italian keyboard writes it reads as a point.
    const std::optional<double> pa = pressureTextInPa(reference->text().replace(',', '.').toStdString());
    if (!pa || !(*pa > 0)) return std::nullopt;
    o.referencePa = *pa;
    return o;
}

void MeasuredOptionsDialog::accept() {
    if (options()) {
        QDialog::accept();
        return;
    }
    error->setText(tr("La pressione di riferimento \"%1\" non è ammessa: scrivere un numero maggiore di zero e la sua "
                      "unità (Pa, kPa, bar o atm), per esempio 100 kPa.")
                       .arg(reference->text()));
    error->show();
}

namespace {

std::optional<MeasuredOptions> unitsDialog(QWidget* parent, const QString& path, const QString& problem,
                                           const MeasuredOptions& last) {
    MeasuredOptionsDialog dialog(parent, path, problem, last);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.options();
}

} // namespace

ComparePanel::ComparePanel(TDulvaneMainW& window) : QWidget(&window), window_(window) {
    setObjectName("ComparePanel1");
    choiceA = new QComboBox(this);
    choiceA->setObjectName("CompareA");
    choiceB = new QComboBox(this);
    choiceB->setObjectName("CompareB");
    table = new QTableWidget(0, 2, this);
    table->setObjectName("CompareTable");
    table->setHorizontalHeaderLabels({tr("grandezza"), tr("valore")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* form = new QFormLayout;
    form->addRow(tr("traccia A"), choiceA);
    form->addRow(tr("traccia B"), choiceB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(table);
    QObject::connect(choiceA, &QComboBox::currentIndexChanged, this, [this] { fillTable(); });
    QObject::connect(choiceB, &QComboBox::currentIndexChanged, this, [this] { fillTable(); });

    askOpen = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(&window_, title, QString(), filter);
    };
    askUnits = [this](const QString& path, const QString& problem, const MeasuredOptions& last) {
        return unitsDialog(&window_, path, problem, last);
    };

    menu_ = new QMenu(tr("confronto"), &window);
    menu_->setObjectName("ConfrontoMenu");
    auto guarded = [this](const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            window_.showError(QString::fromUtf8(error.what()));
        }
    };
    QAction* result = menu_->addAction(tr("sovrapponi risultato..."));
    result->setObjectName("SovrapponiRisultato");
    QObject::connect(result, &QAction::triggered, this, [this, guarded] {
        const QString path = askOpen(tr("sovrapponi un risultato"), tr("risultati (*.cnd);;tutti i file (*)"));
        if (!path.isEmpty()) guarded([&] { overlayResult(path); });
    });
    QAction* measured = menu_->addAction(tr("sovrapponi misure..."));
    measured->setObjectName("SovrapponiMisure");
    QObject::connect(measured, &QAction::triggered, this, [this, guarded] {
        const QString path = askOpen(tr("sovrapponi tracce misurate"), tr("misure CSV (*.csv *.txt);;tutti i file (*)"));
        if (path.isEmpty()) return;
        // The options first (units, gauge pressures and their reference),
        // then again with the reason for as long as the file cannot be read.
        QString problem;
        for (;;) {
            const std::optional<MeasuredOptions> options = askUnits(path, problem, lastMeasured_);
            if (!options) return;
            lastMeasured_ = *options;
            try {
                overlayMeasured(path, *options);
                return;
            } catch (const InputError& error) {
                problem = QString::fromUtf8(error.what());
            } catch (const std::exception& error) {
                window_.showError(QString::fromUtf8(error.what()));
                return;
            }
        }
    });
    clearAction = menu_->addAction(tr("cancella confronto"));
    clearAction->setObjectName("CancellaConfronto");
    clearAction->setToolTip(tr("toglie dal grafico nel tempo le tracce del calcolo precedente e quelle sovrapposte"));
    QObject::connect(clearAction, &QAction::triggered, this, [this] { clear(); });
    window.ReplayBar1->addAction(clearAction);

    // The probes are traces to compare too.
    auto markers = window.ProbeList1->changed;
    window.ProbeList1->changed = [this, markers] {
        if (markers) markers();
        refresh();
    };
    refresh();
}

void ComparePanel::add(Trace trace, bool ghost, const QColor& color) {
    TFastLineSeries& s = window_.Chart2->addSeries(QString::fromStdString(trace.name), color);
    s.replace(pointsOf(trace));
    QPen pen(color, ghost ? 1.0 : 1.5, ghost ? Qt::SolidLine : Qt::DashLine);
    s.line()->setPen(pen);
    drawn_.push_back(&s);
    Added a;
    a.trace = std::move(trace);
    a.ghost = ghost;
    added_.push_back(std::move(a));
}

void ComparePanel::keepAsGhost(const RunHistory& previous) {
    // Earlier ghosts give way; overlays stay.
    for (std::size_t i = added_.size(); i-- > 0;)
        if (added_[i].ghost) {
            window_.Chart2->removeSeries(*drawn_[i]);
            drawn_.erase(drawn_.begin() + static_cast<std::ptrdiff_t>(i));
            added_.erase(added_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (Trace& t : runTraces(previous, tr("precedente: "))) add(std::move(t), true, ghostColor);
    chooseB_ = added_[added_.size() - 2].trace.name;  // the ghost of the first sensor
    refresh();
}

void ComparePanel::overlayResult(const QString& path) {
    const RunHistory h = readHistory(path.toStdString());
    if (h.steps == 0) throw IoError(tr("Il file \"%1\" non contiene alcun passo completo.").arg(path).toStdString());
    const QColor color = overlayColors[static_cast<std::size_t>(overlays_++) % overlayColors.size()];
    for (Trace& t : runTraces(h, QFileInfo(path).fileName() + ": ")) add(std::move(t), false, color);
    chooseB_ = added_[added_.size() - 2].trace.name;  // its first sensor
    refresh();
    fitChart();
}

void ComparePanel::overlayMeasured(const QString& path, const MeasuredOptions& options) {
    std::vector<std::string> notes;
    std::vector<Trace> measured = readMeasuredTraces(path.toStdString(), options, &notes);
    const QString file = QFileInfo(path).fileName();
    if (!measured.empty()) chooseB_ = (file + ": ").toStdString() + measured.front().name;
    for (std::size_t j = 0; j < measured.size(); ++j) {
        Trace& t = measured[j];
        // Each column meets the sensor its name points to, else the first.
        const std::optional<int> named = sensorNamedBy(t.name);
        if (j == 0) chooseA_ = named.value_or(1);  // the first and second sensor are traces 1 and 2
        t.name = (file + ": ").toStdString() + t.name;
        add(std::move(t), false, overlayColors[static_cast<std::size_t>(overlays_++) % overlayColors.size()]);
        added_.back().sensor = named.value_or(1);
        added_.back().sensorNamed = named.has_value();
        added_.back().notes = notes;
    }
    refresh();
    fitChart();
}

void ComparePanel::historyShown() {
    refresh();
    fitChart();
}

void ComparePanel::fitChart() {
    TChart& chart = *window_.Chart2;
    double x0 = chart.bottomAxis().minimum(), x1 = chart.bottomAxis().maximum();  // [ms]
    double y0 = chart.leftAxis().minimum(), y1 = chart.leftAxis().maximum();      // [atm]
    bool wider = false;
    auto widen = [&wider](double v, double& lo, double& hi) {
        if (!std::isfinite(v)) return;
        if (v < lo) lo = v, wider = true;
        if (v > hi) hi = v, wider = true;
    };
    for (const Added& a : added_)
        for (std::size_t i = 0; i < a.trace.time.size(); ++i) {
            widen(a.trace.time[i] * 1000.0, x0, x1);
            widen(a.trace.value[i], y0, y1);
        }
    if (wider) chart.setHome(x0, x1, y0, y1);
}

void ComparePanel::clear() {
    for (TFastLineSeries* s : drawn_) window_.Chart2->removeSeries(*s);
    drawn_.clear();
    added_.clear();
    refresh();
}

void ComparePanel::refresh() {
    const QString a = choiceA->currentText(), b = choiceB->currentText();
    traces_.clear();
    if (const RunHistory* h = window_.history()) {
        traces_ = runTraces(*h, QString());
        std::vector<double> values;
        const auto& probes = window_.ProbeList1->probes();
        for (std::size_t i = 0; i < probes.size(); ++i) {
            h->traceAt(Quantity::pressure, probes[i].xMm, values);
            traces_.push_back(traceOf(*h, values, tr("sonda P%1 (%2 mm)").arg(probes[i].number).arg(probes[i].xMm, 0, 'g', 6)));
        }
    }
    for (const Added& x : added_) traces_.push_back(x.trace);
    const QSignalBlocker blockA(choiceA), blockB(choiceB);
    choiceA->clear();
    choiceB->clear();
    for (const Trace& t : traces_) {
        choiceA->addItem(QString::fromStdString(t.name));
        choiceB->addItem(QString::fromStdString(t.name));
    }
    // The same names stay chosen; else the first sensor against the first
    // comparison trace of the same kind (the ghost of the first sensor, the
    // first overlay), or against the second sensor.
    const int n = static_cast<int>(traces_.size());
    const int runCount = n - static_cast<int>(added_.size());
    int ia = choiceA->findText(a), ib = choiceB->findText(b);
    if (ia < 0) ia = std::min(1, n - 1);
    if (!chooseB_.empty()) ib = choiceB->findText(QString::fromStdString(chooseB_));
    if (!chooseB_.empty() && chooseA_ >= 0 && chooseA_ < runCount) ia = chooseA_;
    chooseB_.clear();
    chooseA_ = -1;
    if (ib < 0) ib = added_.empty() ? std::min(2, n - 1) : runCount + (added_.front().ghost ? 1 : 0);
    choiceA->setCurrentIndex(ia);
    choiceB->setCurrentIndex(ib);
    fillTable();
}

void ComparePanel::choose(int a, int b) {
    choiceA->setCurrentIndex(a);
    choiceB->setCurrentIndex(b);
    fillTable();
}

void ComparePanel::fillTable() {
    table->setRowCount(0);
    const int a = choiceA->currentIndex(), b = choiceB->currentIndex();
    const int n = static_cast<int>(traces_.size());
    if (a < 0 || b < 0 || a >= n || b >= n) return;
    std::vector<std::pair<QString, QString>> rows;
    try {
        const RunHistory* h = window_.history();
        // The front's pressure: the run's initial plenum pressure.
        double front = 2.0;
        if (h && std::isfinite(h->inputs.pressure)) front = h->inputs.pressure;
        else if (h && !h->plenumPressure.empty()) front = h->plenumPressure.front();
        const TraceComparison c = compareTraces(traces_[static_cast<std::size_t>(a)], traces_[static_cast<std::size_t>(b)], front);
        rows = {
            {tr("intervallo comune [ms]"), number(c.overlapStart * 1000.0) + " - " + number(c.overlapEnd * 1000.0)},
            {tr("campioni di A"), QString::number(c.samples)},
            {tr("differenza RMS [atm]"), number(c.rmsDifference)},
            {tr("differenza RMS senza ritardo [atm]"), number(c.alignedRmsDifference)},
            {tr("differenza massima [atm]"), number(c.maxDifference)},
            {tr("al tempo [ms]"), number(c.maxDifferenceTime * 1000.0)},
            {tr("picco di A [atm]"), number(c.peakA)},
            {tr("tempo del picco di A [ms]"), number(c.peakTimeA * 1000.0)},
            {tr("picco di B [atm]"), number(c.peakB)},
            {tr("tempo del picco di B [ms]"), number(c.peakTimeB * 1000.0)},
            {tr("spostamento migliore [ms]"), number(c.shift * 1000.0) + tr(" (%1 passi)").arg(c.shiftSteps)},
            {tr("spostamento a frazione di passo [ms]"),
             number(c.fractionalShift * 1000.0) + tr(" (%1 passi)").arg(c.shiftStepsFraction, 0, 'f', 3)},
            {tr("correlazione"), number(c.correlation)},
            {tr("arrivo del fronte in A [ms]"), number(c.arrivalA * 1000.0)},
            {tr("arrivo del fronte in B [ms]"), number(c.arrivalB * 1000.0)},
        };
    } catch (const std::exception& error) {
        rows = {{tr("non confrontabili"), QString::fromUtf8(error.what())}};
    }
    // A measured column as B: the sensor it was paired with, and the notes
    // of its file.
    const int runCount = n - static_cast<int>(added_.size());
    if (b >= runCount) {
        const Added& x = added_[static_cast<std::size_t>(b - runCount)];
        if (x.sensor > 0)
            rows.insert(rows.begin(), {tr("abbinamento"), x.sensorNamed
                                                               ? tr("sensore %1 (dal nome della colonna)").arg(x.sensor)
                                                               : tr("sensore 1 (il nome non indica un sensore)")});
        for (const std::string& note : x.notes) rows.push_back({tr("nota"), QString::fromStdString(note)});
    }
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(rows[static_cast<std::size_t>(r)].first));
        table->setItem(r, 1, new QTableWidgetItem(rows[static_cast<std::size_t>(r)].second));
    }
    table->resizeColumnToContents(0);  // the names whole; the values take the rest
}
