#include "ui/sweep_explorer.h"

#include "ui/round_axis.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Blue for the smallest value of the colour column, red for the largest.
QColor colourOf(double v, double lo, double hi) {
    const double f = hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0, 1.0) : 0.5;
    return QColor::fromHsvF(static_cast<float>((1.0 - f) * 240.0 / 360.0), 0.85f, 0.9f);
}

QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 6) : QStringLiteral("-"); }

} // namespace

SweepExplorer::SweepExplorer(QWidget* parent) : QWidget(parent) {
    setObjectName("SweepExplorer1");
    openButton = new QPushButton(tr("apri riepilogo..."), this);
    openButton->setToolTip(tr("la tabella CSV di condotto-sweep --riepilogo o di condotto.sweep"));
    folderButton = new QPushButton(tr("cartella dei risultati..."), this);
    folderButton->setToolTip(tr("la cartella di --salva, con caso_00001.cnd, ...: un clic su un punto apre il suo "
                                "risultato; senza, il caso viene calcolato"));
    fileLabel = new QLabel(tr("nessun riepilogo aperto"), this);
    fileLabel->setWordWrap(true);
    xBox = new QComboBox(this);
    xBox->setObjectName("ExplorerX");
    yBox = new QComboBox(this);
    yBox->setObjectName("ExplorerY");
    colourBox = new QComboBox(this);
    colourBox->setObjectName("ExplorerColour");

    chart_ = new QChart;
    chart_->legend()->hide();
    points_ = new QScatterSeries;
    points_->setMarkerSize(9);
    points_->setBorderColor(Qt::transparent);
    chart_->addSeries(points_);
    xAxis_ = new QValueAxis;
    yAxis_ = new QValueAxis;
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    points_->attachAxis(xAxis_);
    points_->attachAxis(yAxis_);
    view = new QChartView(chart_, this);
    view->setObjectName("ExplorerView");
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(260, 200);
    view->setToolTip(QString());
    readOut = new QLabel(this);
    readOut->setObjectName("ExplorerReadOut");
    readOut->setWordWrap(true);
    readOut->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* files = new QHBoxLayout;
    files->addWidget(openButton);
    files->addWidget(folderButton);
    files->addStretch(1);
    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(tr("asse x"), this), 0, 0);
    choices->addWidget(xBox, 0, 1);
    choices->addWidget(new QLabel(tr("asse y"), this), 1, 0);
    choices->addWidget(yBox, 1, 1);
    choices->addWidget(new QLabel(tr("colore"), this), 2, 0);
    choices->addWidget(colourBox, 2, 1);
    choices->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(fileLabel);
    layout->addLayout(choices);
    layout->addWidget(view, 1);
    layout->addWidget(readOut);

    for (QComboBox* box : {xBox, yBox, colourBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(points_, &QScatterSeries::hovered, this, [this](const QPointF& p, bool state) {
        if (!state) return;
        const int i = static_cast<int>(points_->points().indexOf(p));
        if (i < 0) return;
        hoverRow(shownRows_[static_cast<std::size_t>(i)]);
        QToolTip::showText(QCursor::pos(), rowText(shownRows_[static_cast<std::size_t>(i)]), view);
    });
    connect(points_, &QScatterSeries::clicked, this, [this](const QPointF& p) {
        const int i = static_cast<int>(points_->points().indexOf(p));
        if (i >= 0) chooseRow(shownRows_[static_cast<std::size_t>(i)]);
    });
    auto guarded = [this](const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            if (showError) showError(QString::fromUtf8(e.what()));
        }
    };
    connect(openButton, &QPushButton::clicked, this, [this, guarded] {
        const QString path = QFileDialog::getOpenFileName(this, tr("apri il riepilogo di una variazione"), QString(),
                                                          tr("tabelle CSV (*.csv);;tutti i file (*)"));
        if (!path.isEmpty()) guarded([&] { openTable(path); });
    });
    connect(folderButton, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("cartella dei risultati dei casi"), folder_);
        if (!folder.isEmpty()) setResultsFolder(folder);
    });
    refresh();
}

void SweepExplorer::openTable(const QString& path) {
    SweepTable t = readSweepTable(path.toStdString());
    table_ = std::move(t);
    // The results beside the table, or in the folder next to it that holds
    // some case's.
    const QFileInfo info(path);
    auto holdsResults = [this](const QString& folder) {
        for (const int n : table_.caseNumbers)
            if (!savedCaseResult(folder.toStdString(), n).empty()) return true;
        return false;
    };
    QString folder = info.absolutePath();
    if (!holdsResults(folder)) {
        const QDir dir(folder);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (holdsResults(dir.filePath(sub))) {
                folder = dir.filePath(sub);
                break;
            }
        }
    }
    folder_ = folder;
    fileLabel->setText(tr("%1: %2 casi").arg(info.fileName()).arg(table_.values.size()));
    const QSignalBlocker qx(xBox), qy(yBox), qc(colourBox);
    xBox->clear();
    yBox->clear();
    colourBox->clear();
    colourBox->addItem(tr("nessuno"));
    int firstVaryingInput = -1, firstOutput = -1;
    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
        const SweepTableColumn& c = table_.columns[i];
        if (c.name == "case" || c.name == "error") continue;
        const QString name = QString::fromStdString(c.name);
        xBox->addItem(name, static_cast<int>(i));
        yBox->addItem(name, static_cast<int>(i));
        colourBox->addItem(name, static_cast<int>(i));
        if (c.input && c.varies && firstVaryingInput < 0) firstVaryingInput = xBox->count() - 1;
        if (!c.input && c.varies && firstOutput < 0 && c.name.find("peak") != std::string::npos)
            firstOutput = yBox->count() - 1;
    }
    xBox->setCurrentIndex(std::max(firstVaryingInput, 0));
    yBox->setCurrentIndex(firstOutput >= 0 ? firstOutput : std::min(1, yBox->count() - 1));
    colourBox->setCurrentIndex(0);
    refresh();
}

void SweepExplorer::setResultsFolder(const QString& folder) {
    folder_ = folder;
    refresh();
}

QString SweepExplorer::rowText(int row) const {
    const std::vector<double>& v = table_.values[static_cast<std::size_t>(row)];
    QStringList inputs, outputs;
    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
        const SweepTableColumn& c = table_.columns[i];
        if (c.name == "case" || c.name == "error") continue;
        if (c.input && !c.varies) continue;
        const QString cell = QStringLiteral("%1 %2").arg(QString::fromStdString(c.name), number(v[i]));
        (c.input ? inputs : outputs) << cell;
    }
    QString text = tr("caso %1: %2").arg(table_.caseNumbers[static_cast<std::size_t>(row)]).arg(inputs.join(", "));
    const std::string& error = table_.errors[static_cast<std::size_t>(row)];
    if (!error.empty()) return text + "\n" + tr("errore: %1").arg(QString::fromStdString(error));
    const int x = xBox->currentData().toInt(), y = yBox->currentData().toInt();
    if (x >= 0 && y >= 0 && !table_.columns.empty())
        text += "\n" + QStringLiteral("%1 = %2").arg(QString::fromStdString(table_.columns[static_cast<std::size_t>(y)].name),
                                                    number(v[static_cast<std::size_t>(y)]));
    return text;
}

void SweepExplorer::hoverRow(int row) {
    if (row < 0 || row >= static_cast<int>(table_.values.size())) return;
    readOut->setText(rowText(row));
}

void SweepExplorer::chooseRow(int row) {
    if (row < 0 || row >= static_cast<int>(table_.values.size())) return;
    const std::string saved = savedCaseResult(folder_.toStdString(), table_.caseNumbers[static_cast<std::size_t>(row)]);
    if (!saved.empty()) {
        if (openResult) openResult(QString::fromStdString(saved));
        return;
    }
    if (runCase) runCase(table_.cases[static_cast<std::size_t>(row)]);
}

void SweepExplorer::refresh() {
    shownRows_.clear();
    points_->clear();
    points_->clearPointsConfiguration();
    const bool open = !table_.values.empty();
    xBox->setEnabled(open);
    yBox->setEnabled(open);
    colourBox->setEnabled(open);
    folderButton->setEnabled(open);
    if (!open) {
        readOut->setText(tr("apri il riepilogo di una variazione: ogni caso è un punto"));
        return;
    }
    const int x = xBox->currentData().toInt(), y = yBox->currentData().toInt();
    const int c = colourBox->currentIndex() > 0 ? colourBox->currentData().toInt() : -1;
    double cLo = INFINITY, cHi = -INFINITY;
    if (c >= 0)
        for (const std::vector<double>& r : table_.values)
            if (std::isfinite(r[c])) cLo = std::min(cLo, r[c]), cHi = std::max(cHi, r[c]);
    double xLo = INFINITY, xHi = -INFINITY, yLo = INFINITY, yHi = -INFINITY;
    QList<QPointF> pts;
    for (std::size_t r = 0; r < table_.values.size(); ++r) {
        const double vx = table_.values[r][x], vy = table_.values[r][y];
        if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
        pts.append({vx, vy});
        shownRows_.push_back(static_cast<int>(r));
        xLo = std::min(xLo, vx), xHi = std::max(xHi, vx), yLo = std::min(yLo, vy), yHi = std::max(yHi, vy);
    }
    points_->replace(pts);
    points_->setColor(QColor(40, 110, 200));
    if (c >= 0)
        for (qsizetype i = 0; i < pts.size(); ++i) {
            const double v = table_.values[static_cast<std::size_t>(shownRows_[static_cast<std::size_t>(i)])][c];
            if (std::isfinite(v))
                points_->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colourOf(v, cLo, cHi));
        }
    xAxis_->setTitleText(xBox->currentText());
    yAxis_->setTitleText(yBox->currentText());
    if (!pts.isEmpty()) {
        setRoundRange(*xAxis_, xLo, xHi, 0.06);
        setRoundRange(*yAxis_, yLo, yHi, 0.06);
    }
    const int failed = static_cast<int>(std::count_if(table_.errors.begin(), table_.errors.end(),
                                                      [](const std::string& e) { return !e.empty(); }));
    QString text = tr("%1 punti; un clic su un punto apre il suo risultato o ne calcola il caso").arg(pts.size());
    if (failed > 0) text += "; " + tr("casi falliti (senza punto): %1").arg(failed);
    if (c >= 0 && std::isfinite(cLo))
        text += "\n" + tr("colore: %1 da %2 (blu) a %3 (rosso)").arg(colourBox->currentText(), number(cLo), number(cHi));
    readOut->setText(text);
}
