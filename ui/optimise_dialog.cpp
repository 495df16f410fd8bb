#include "ui/optimise_dialog.h"

#include "analysis/objective_text.h"
#include "numeric/errors.h"
#include "run/number_syntax.h"
#include "ui/round_axis.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int maxVariables = 6;

QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 6) : QStringLiteral("-"); }

// The number of a field in condotto's number syntax, or nothing.
std::optional<double> fieldNumber(const QString& text) { return parseNumber(text.trimmed().toStdString()); }

} // namespace

OptimiseDialog::OptimiseDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("OptimiseDialog1");
    setWindowTitle(tr("ottimizza"));
    variables = new QTableWidget(maxVariables, 3, this);
    variables->setObjectName("OptimiseVariables");
    variables->setHorizontalHeaderLabels({tr("ingresso"), tr("minimo"), tr("massimo")});
    variables->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    variables->verticalHeader()->hide();
    for (int row = 0; row < maxVariables; ++row) {
        auto* key = new QComboBox(variables);
        key->addItem(tr("—"), QString());
        for (const InputKey& k : allInputKeys)
            key->addItem(QStringLiteral("%1 [%2] (%3)").arg(QString::fromStdString(inputLabel(k)), k.unit, k.key),
                         QString(k.key));
        variables->setCellWidget(row, 0, key);
        variables->setItem(row, 1, new QTableWidgetItem);
        variables->setItem(row, 2, new QTableWidgetItem);
    }
    variables->setMinimumHeight(variables->verticalHeader()->length() + variables->horizontalHeader()->height() + 4);
    objectiveEdit = new QLineEdit(QStringLiteral("picco,sensore=1"), this);
    objectiveEdit->setObjectName("OptimiseObjective");
    objectiveEdit->setToolTip(tr("come in condotto-ottimizza: picco, minimo, valore,t=MS, arrivo, aspirazione, massa, "
                                 "con sensore=1|2 o x=MM, da=MS, a=MS; più termini con pesi: 0.5*picco + 2*massa"));
    goalBox = new QComboBox(this);
    goalBox->addItems({tr("minimizza"), tr("massimizza"), tr("bersaglio")});
    targetEdit = new QLineEdit(this);
    targetEdit->setPlaceholderText(tr("valore nell'unità dell'obiettivo"));
    targetEdit->setEnabled(false);
    methodBox = new QComboBox(this);
    methodBox->addItem(tr("bobyqa (locale)"), QStringLiteral("bobyqa"));
    methodBox->addItem(tr("cobyla (locale)"), QStringLiteral("cobyla"));
    methodBox->addItem(tr("direct (globale)"), QStringLiteral("direct"));
    methodBox->addItem(tr("multistart (globale, in parallelo)"), QStringLiteral("multistart"));
    evaluationsBox = new QSpinBox(this);
    evaluationsBox->setRange(2, 10000);
    evaluationsBox->setValue(40);

    chart_ = new QChart;
    chart_->setTitle(tr("obiettivo per valutazione"));
    points_ = new QScatterSeries;
    points_->setName(tr("valutazione"));
    points_->setMarkerSize(7);
    bestLine_ = new QLineSeries;
    bestLine_->setName(tr("migliore finora"));
    chart_->addSeries(points_);
    chart_->addSeries(bestLine_);
    xAxis_ = new QValueAxis;
    xAxis_->setTitleText(tr("valutazione"));
    xAxis_->setLabelFormat(QStringLiteral("%.0f"));
    xAxis_->setRange(0.0, 10.0);
    yAxis_ = new QValueAxis;
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{points_, bestLine_}) {
        s->attachAxis(xAxis_);
        s->attachAxis(yAxis_);
    }
    view = new QChartView(chart_, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);

    startButton = new QPushButton(tr("avvia"), this);
    stopButton = new QPushButton(tr("ferma"), this);
    stopButton->setEnabled(false);
    bestButton = new QPushButton(tr("mostra il migliore"), this);
    bestButton->setEnabled(false);
    bestButton->setToolTip(tr("mette gli ingressi migliori nei campi e li calcola"));
    status = new QLabel(tr("scegliere gli ingressi da variare, l'obiettivo e avviare"), this);
    status->setObjectName("OptimiseStatus");
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(tr("obiettivo"), objectiveEdit);
    auto* goal = new QHBoxLayout;
    goal->addWidget(goalBox);
    goal->addWidget(targetEdit, 1);
    form->addRow(tr("scopo"), goal);
    form->addRow(tr("metodo"), methodBox);
    form->addRow(tr("valutazioni al più"), evaluationsBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addWidget(bestButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(variables);
    layout->addLayout(form);
    layout->addWidget(view, 1);
    layout->addWidget(status);
    layout->addLayout(buttons);

    connect(goalBox, &QComboBox::currentIndexChanged, this, [this](int i) { targetEdit->setEnabled(i == 2); });
    connect(startButton, &QPushButton::clicked, this, [this] { start(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { stop(); });
    connect(bestButton, &QPushButton::clicked, this, [this] {
        if (showBest && result_.best) showBest(bestInputs());
    });
}

OptimiseDialog::~OptimiseDialog() {
    stopRequest_.store(true);
    if (worker_.joinable()) worker_.join();
}

void OptimiseDialog::setVariable(int row, const QString& key, double low, double high) {
    auto* box = static_cast<QComboBox*>(variables->cellWidget(row, 0));
    box->setCurrentIndex(std::max(box->findData(key), 0));
    variables->item(row, 1)->setText(key.isEmpty() ? QString() : number(low));
    variables->item(row, 2)->setText(key.isEmpty() ? QString() : number(high));
}

bool OptimiseDialog::start() {
    if (running()) return false;
    if (worker_.joinable()) worker_.join();
    std::vector<OptimiseVariable> chosen;
    Objective objective;
    OptimiseOptions options;
    RunInputs base;
    try {
        for (int row = 0; row < maxVariables; ++row) {
            const QString key = static_cast<QComboBox*>(variables->cellWidget(row, 0))->currentData().toString();
            if (key.isEmpty()) continue;
            const std::optional<double> low = fieldNumber(variables->item(row, 1)->text());
            const std::optional<double> high = fieldNumber(variables->item(row, 2)->text());
            if (!low || !high)
                throw InputError(tr("Riga %1: i limiti di %2 devono essere numeri.").arg(row + 1).arg(key).toStdString(),
                                 key.toStdString());
            chosen.push_back({key.toStdString(), *low, *high});
        }
        if (chosen.empty()) throw InputError(tr("Scegliere almeno un ingresso da variare.").toStdString());
        objective = parseObjective(objectiveEdit->text().toStdString());
        options.goal = goalBox->currentIndex() == 1   ? OptimiseGoal::maximise
                       : goalBox->currentIndex() == 2 ? OptimiseGoal::target
                                                      : OptimiseGoal::minimise;
        if (options.goal == OptimiseGoal::target) {
            const std::optional<double> t = fieldNumber(targetEdit->text());
            if (!t) throw InputError(tr("Il bersaglio deve essere un numero.").toStdString());
            options.target = *t;
        }
        options.method = *optimiseMethodByName(methodBox->currentData().toString().toStdString());
        options.maxEvaluations = evaluationsBox->value();
        base = baseInputs ? baseInputs() : RunInputs{};
        base.resultFile.clear();
        checkInputs(base);
        keys_ = checkVariables(base, chosen);
        checkMeasuredOverlap(objective, base);
        if (options.goal == OptimiseGoal::target)
            options.targetTolerance = defaultTargetTolerance(objective, base, options.target);
    } catch (const std::exception& e) {
        status->setText(QString::fromUtf8(e.what()));
        return false;
    }
    base_ = base;
    chosen_ = chosen;
    evaluations_.clear();
    result_ = OptimiseResult{};
    error_.clear();
    points_->clear();
    bestLine_->clear();
    yAxis_->setTitleText(tr("obiettivo [%1]").arg(objectiveUnit(objective.kind)));
    stopRequest_.store(false);
    finished_ = false;
    startButton->setEnabled(false);
    stopButton->setEnabled(true);
    bestButton->setEnabled(false);
    status->setText(tr("ricerca in corso..."));
    options.stopRequest = &stopRequest_;
    // The evaluations reach the dialog through its event loop; a dialog
    // closed meanwhile drops them (the destructor waits for the thread).
    const QPointer<OptimiseDialog> self(this);
    options.onEvaluation = [self](const OptimiseEvaluation& done, const OptimiseEvaluation& best) {
        QMetaObject::invokeMethod(
            self.data(), [self, done, best] { if (self) self->evaluated(done, best); }, Qt::QueuedConnection);
    };
    worker_ = std::thread([this, self, objective, options] {
        OptimiseResult r;
        QString error;
        try {
            r = optimiseInputs(base_, objective, chosen_, options);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, r = std::move(r), error] {
                if (!self) return;
                self->result_ = r;
                self->error_ = error;
                self->ended();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void OptimiseDialog::stop() { stopRequest_.store(true); }

void OptimiseDialog::waitForEnd() {
    while (running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString OptimiseDialog::valuesText(const OptimiseEvaluation& e) const {
    QStringList parts;
    for (std::size_t i = 0; i < e.values.size() && i < chosen_.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(QString::fromStdString(chosen_[i].key), number(e.values[i]));
    return parts.join(", ");
}

void OptimiseDialog::evaluated(const OptimiseEvaluation& done, const OptimiseEvaluation& best) {
    evaluations_.push_back(done);
    const double n = static_cast<double>(evaluations_.size());
    if (std::isfinite(done.objective)) points_->append(n, done.objective);
    if (std::isfinite(best.objective)) bestLine_->append(n, best.objective);
    double lo = INFINITY, hi = -INFINITY;
    for (const QPointF& p : points_->points()) lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
    if (std::isfinite(lo)) setRoundRange(*yAxis_, lo, hi, 0.06);
    xAxis_->setRange(0.0, std::max(n + 1.0, 10.0));
    status->setText(tr("valutazione %1 di al più %2; migliore: %3 → %4")
                        .arg(evaluations_.size())
                        .arg(evaluationsBox->value())
                        .arg(valuesText(best), number(best.objective)));
}

void OptimiseDialog::ended() {
    if (worker_.joinable()) worker_.join();
    finished_ = true;
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    if (!error_.isEmpty()) {
        status->setText(error_);
        return;
    }
    bestButton->setEnabled(result_.best.has_value());
    if (!result_.best) {
        status->setText(tr("nessuna valutazione ha dato un valore dell'obiettivo"));
        return;
    }
    const OptimiseEvaluation& best = result_.evaluations[*result_.best];
    QString text = tr("%1 valutazioni; migliore: %2 → %3").arg(result_.evaluations.size()).arg(valuesText(best), number(best.objective));
    if (result_.stopped) text += "; " + tr("ricerca fermata: resta il migliore finora");
    if (goalBox->currentIndex() == 2 && !result_.targetReached)
        text += "; " + tr("bersaglio non raggiunto: il valore più vicino è quello mostrato");
    status->setText(text);
    if (showBest) showBest(bestInputs());
}

RunInputs OptimiseDialog::bestInputs() const {
    if (!result_.best) return base_;
    return inputsWith(base_, keys_, result_.evaluations[*result_.best].values);
}
