#include "ui/SorrinMain.h"

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/run_simulation.h"
#include "run/system_run.h"
#include "ui/chart_layer.h"
#include "ui/checks_panel.h"
#include "ui/compare_panel.h"
#include "ui/export_menu.h"
#include "ui/field_caption.h"
#include "ui/help_dialogs.h"
#include "ui/history_views.h"
#include "ui/language_menu.h"
#include "ui/picture_tool.h"
#include "ui/position_time_map.h"
#include "ui/model_panel.h"
#include "ui/optimise_dialog.h"
#include "ui/probe_list.h"
#include "ui/spectrum_panel.h"
#include "ui/sweep_explorer.h"
#include "ui/read_outs.h"
#include "ui/radio_group.h"
#include "ui/read_edit_value.h"
#include "ui/replay_bar.h"
#include "ui/result_files.h"
#include "ui/system_panel.h"
#include "ui/system_recorder.h"
#include "ui/system_schematic.h"
#include "ui/warning_list.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int inputPanelHeight = 81;    // [px]
const QColor plenumColor(0, 128, 0);
const QColor sensor1Color(220, 0, 0);
const QColor sensor2Color(200, 140, 0);  // a dark yellow that reads on white
const QColor temperatureColor(110, 110, 110);  // grey: another unit, on the right axis

QFrame* newPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// Puts chart into panel, filling it.
void fill(QFrame* panel, QWidget* chart) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(chart);
}

// The whole run on the time axis [ms]: the full 2500 steps also when the
// records stop earlier.
double fullRunMs() { return stepCount * stepLength * 1000.0; }

// A field where keys type text rather than move the cursor.
bool isInputField(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    const auto* text = qobject_cast<const QPlainTextEdit*>(w);
    return text && !text->isReadOnly();
}

} // namespace

TDulvaneMainW::TDulvaneMainW(QWidget* parent)
    : QMainWindow(parent), client_(new QWidget(this)), beep_(this), worker_(this) {
    setObjectName("DulvaneMainW");
    setWindowTitle(tr("simulazione della propagazione di un gas in un condotto"));
    setCentralWidget(client_);

    Panel1 = newPanel("Panel1", client_);
    Panel2 = newPanel("Panel2", client_);
    Panel3 = newPanel("Panel3", client_);
    buildInputPanel();
    buildCharts();

    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    calcola1 = MainMenu1->addAction(tr("calcola"));
    calcola1->setObjectName("calcola1");
    esci1 = MainMenu1->addAction(tr("interrompi calcolo"));
    esci1->setObjectName("esci1");
    apri1 = MainMenu1->addAction(tr("apri risultato..."));
    apri1->setObjectName("apri1");
    connect(calcola1, &QAction::triggered, this, [this] { calcola1Click(); });
    connect(esci1, &QAction::triggered, this, [this] { esci1Click(); });
    connect(apri1, &QAction::triggered, this, [this] { apri1Click(); });
    ottimizza1 = MainMenu1->addAction(tr("ottimizza..."));
    ottimizza1->setObjectName("ottimizza1");
    connect(ottimizza1, &QAction::triggered, this, [this] { optimiseDialog()->show(); });
    files_ = std::make_unique<ResultFiles>(*this);
    Files1 = files_.get();
    MainMenu1->addMenu(Files1->menu());
    exports_ = std::make_unique<ExportMenu>(*this);
    Esporta1 = exports_.get();
    MainMenu1->addMenu(Esporta1->menu());

    run_ = [](const RunInputs& inputs, const RunOptions& options) { return runSimulation(inputs, options); };
    showError_ = [this](const QString& message) { QMessageBox::critical(this, tr("Errore"), message); };

    buildWorkbench();
    Compare1 = new ComparePanel(*this);
    MainMenu1->addMenu(Compare1->menu());
    CompareDock = addWorkbenchDock(ComparePanel::tr("confronto"), "CompareDock", Compare1);
    Checks1 = new ChecksPanel(this);
    ChecksDock = addWorkbenchDock(ChecksPanel::tr("verifiche"), "ChecksDock", Checks1);
    // Every dock from the menu too: in a narrow window the tool bar folds
    // its last buttons away.
    MainMenu1->addMenu(Viste1);
    English1 = addLanguageMenu(this);
    addHelpMenu(this);  // "?": "guida" and "informazioni"

    // The client area is the window below its menu and tool bar: its height
    // is the one that the panels share.
    client_->installEventFilter(this);
    qApp->installEventFilter(this);
    placeOnScreen();
    FormResize();
}

TDulvaneMainW::~TDulvaneMainW() {
    qApp->removeEventFilter(this);
    worker_.requestStop();
}

QRect TDulvaneMainW::startGeometry(const QRect& available) {
    QRect wanted(10, 121, 1225, 833);
    constexpr int frame = 40;  // room for the title bar and borders [px]
    if (available.isEmpty() || available.contains(wanted.adjusted(0, 0, 0, frame))) return wanted;
    wanted.setSize(wanted.size().boundedTo(available.size() - QSize(frame / 2, frame)));
    wanted.moveLeft(std::clamp(wanted.left(), available.left(), available.right() + 1 - wanted.width()));
    wanted.moveTop(std::clamp(wanted.top(), available.top(), available.bottom() + 1 - frame - wanted.height()));
    return wanted;
}

void TDulvaneMainW::placeOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = startGeometry(s ? s->availableGeometry() : QRect());
    resize(g.size());
    move(g.topLeft());
}

void TDulvaneMainW::buildInputPanel() {
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName("Memo1");
    Memo1->setFixedSize(417, 65);
    Memo1->setPlainText(tr("Il programma simula la propagazione di onde di pressione lungo un condotto di sezione \n"
                           "costante collegato ad un plenum attraverso una valvola .\n"
                           "Lungo il condotto sono previsti due sensori di pressione che rilevano il passaggio \n"
                           "dell'onda \n"
                           "di pressione.\n"));

    RadioGroup1 = new TRadioGroup(tr("composizione del gas"), {tr("aria"), tr("gas di scarico")}, Panel1);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setFixedHeight(65);
    RadioGroup1->setItemIndex(0);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    auto field = [&](int row, int column, const char* label, const char* name, const char* text) {
        auto* edit = new QLineEdit(text, Panel1);
        edit->setObjectName(name);
        edit->setAccessibleName(tr(label));
        // 90 px where there is room; down to 56 (five digits whole) when a
        // dock narrows the centre.
        edit->setFixedHeight(21);
        edit->setMinimumWidth(56);
        edit->setMaximumWidth(90);
        auto* caption = new FieldCaption(tr(label), Panel1);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 2 * column);
        grid->addWidget(edit, row, 2 * column + 1);
        return edit;
    };
    Edit2 = field(0, 0, QT_TR_NOOP("volume del plenum [litri]"), "Edit2", "0.912");
    Edit4 = field(0, 1, QT_TR_NOOP("pressione iniziale nel plenum [atm]"), "Edit4", "2");
    Edit3 = field(1, 0, QT_TR_NOOP("lunghezza del condotto [mm]"), "Edit3", "5000");
    Edit1 = field(1, 1, QT_TR_NOOP("diametro del condotto [mm]"), "Edit1", "25");
    Edit5 = field(2, 0, QT_TR_NOOP("posizione primo sensore [mm]"), "Edit5", "100");
    Edit6 = field(2, 1, QT_TR_NOOP("posizione secondo sensore [mm]"), "Edit6", "3000");

    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(12);
    row->addWidget(Memo1);
    row->addWidget(RadioGroup1);
    row->addLayout(grid);
    row->addStretch();
}

void TDulvaneMainW::buildCharts() {
    Chart2 = new TChart(tr("pressione nel plenum e  nelle due stazioni di misura"), Panel2);
    Chart2->setObjectName("Chart2");
    Chart2->bottomAxis().axis()->setTitleText(tr("tempo [ms]"));
    Chart2->leftAxis().axis()->setTitleText(tr("pressione [atm]"));
    Chart2->rightAxis(tr("temperatura [K]"));
    Chart2->setLegendVisible(true);
    FastLineSeries6 = &Chart2->addSeries(tr("plenum"), plenumColor);
    FastLineSeries7 = &Chart2->addSeries(tr("primo sensore"), sensor1Color);
    FastLineSeries8 = &Chart2->addSeries(tr("secondo sensore"), sensor2Color);
    FastLineSeries9 = &Chart2->addRightSeries(tr("temperatura plenum"), temperatureColor);
    Chart2->setHome(0.0, fullRunMs(), 0.5, 2.5);
    Chart2->setRightHome(250.0, 800.0);
    Chart2->readOut = [this](double x, double) { return timeReadOut(x); };
    Chart2->clicked = [this](double x, double) {
        growing_.finish();
        if (history_) player_.seek(history_->recordNearest(x / 1000.0));
    };
    fill(Panel2, Chart2);

    Chart1 = new TChart(tr("pressione nel condotto"), Panel3);
    Chart1->setObjectName("Chart1");
    Chart1->bottomAxis().axis()->setTitleText(tr("posizione sul condotto [mm]"));
    Chart1->bottomAxis().axis()->setGridLineVisible(false);
    Chart1->leftAxis().axis()->setTitleText(tr("pressione [atm]"));
    Chart1->leftAxis().axis()->setGridLineVisible(false);
    Chart1->setLegendVisible(false);
    FastLineSeries3 = &Chart1->addSeries(tr("condotto"), plenumColor);
    Chart1->setHome(0.0, 5000.0, 0.5, 2.5);
    Chart1->readOut = [this](double x, double) { return ductReadOut(x); };
    Chart1->clicked = [this](double x, double) { addProbe(x); };
    Chart1->rightClicked = [this](double x, double) { removeProbeAt(x); };
    fill(Panel3, Chart1);

    // Each painted frame of the duct chart lets the replay move on.
    Chart1->viewport()->installEventFilter(this);
}

void TDulvaneMainW::buildWorkbench() {
    ReplayBar1 = new ReplayBar(this);
    addToolBar(Qt::TopToolBarArea, ReplayBar1);
    connect(ReplayBar1->startAction, &QAction::triggered, this, [this] { player_.toStart(); });
    connect(ReplayBar1->backAction, &QAction::triggered, this, [this] { player_.pause(), player_.step(-1); });
    connect(ReplayBar1->playAction, &QAction::triggered, this, [this] { player_.togglePlay(); });
    connect(ReplayBar1->forwardAction, &QAction::triggered, this, [this] { player_.pause(), player_.step(1); });
    connect(ReplayBar1->endAction, &QAction::triggered, this, [this] { player_.toEnd(); });
    connect(ReplayBar1->slider, &QSlider::valueChanged, this, [this](int k) {
        growing_.finish();  // the user scrubs: the whole traces
        player_.seek(k);
    });
    connect(ReplayBar1->speedBox, &QComboBox::currentIndexChanged, this,
            [this] { player_.setSpeed(ReplayBar1->speed()); });
    connect(ReplayBar1->quantityBox, &QComboBox::currentIndexChanged, this,
            [this] { setQuantity(ReplayBar1->quantity()); });
    connect(ReplayBar1->resetZoomAction, &QAction::triggered, this, [this] {
        Chart1->resetZoom();
        Chart2->resetZoom();
        Map1->resetZoom();
    });

    player_.moved = [this](int k) { showRecord(k); };
    player_.stateChanged = [this](bool playing) {
        if (!playing) growing_.finish();  // the replay ended or was paused
        ReplayBar1->setPlaying(playing);
    };
    player_.painting = [this] { return Chart1->isVisible() && !Chart1->visibleRegion().isEmpty(); };
    player_.repaint = [this] { Chart1->viewport()->update(); };

    auto dock = [this](const char* title, const char* name, QWidget* content, Qt::DockWidgetArea) {
        return addWorkbenchDock(tr(title), name, content);
    };
    ReplayBar1->addSeparator();
    Map1 = new PositionTimeMap(this);
    Map1->clicked = [this](int k, double x) {
        player_.pause();
        player_.seek(k);
        addProbe(x);
    };
    MapDock = dock(QT_TR_NOOP("mappa posizione-tempo"), "MapDock", Map1, Qt::RightDockWidgetArea);
    WarningList1 = new WarningList(this);
    WarningList1->stepChosen = [this](int step) {
        if (step > 0) player_.pause(), player_.seek(step - 1);
    };
    WarningDock = dock(QT_TR_NOOP("avvisi"), "WarningDock", WarningList1, Qt::RightDockWidgetArea);
    ProbeList1 = new ProbeList(*Chart2, this);
    Spectrum1 = new SpectrumPanel(this);
    ProbeList1->changed = [this] {
        updateMarkers();
        Chart2->refitHome();  // a probe's trace may lie beyond the others
        std::vector<std::pair<int, double>> probes;
        for (const ProbeList::Probe& p : ProbeList1->probes()) probes.emplace_back(p.number, p.xMm);
        Spectrum1->setProbes(probes);
    };
    ProbeDock = dock(QT_TR_NOOP("sonde"), "ProbeDock", ProbeList1, Qt::RightDockWidgetArea);
    SpectrumDock = dock(QT_TR_NOOP("spettro"), "SpectrumDock", Spectrum1, Qt::RightDockWidgetArea);
    Explorer1 = new SweepExplorer(this);
    Explorer1->showError = [this](const QString& message) { showError_(message); };
    Explorer1->openResult = [this](const QString& path) { openResultFile(path); };
    Explorer1->runCase = [this](const RunInputs& inputs) {
        if (computing()) return;
        Files1->showInputs(inputs);
        calcola1Click();
    };
    ExplorerDock = dock(QT_TR_NOOP("esplora variazione"), "ExplorerDock", Explorer1, Qt::RightDockWidgetArea);
    Model1 = new ModelPanel(this);
    ModelDock = dock(QT_TR_NOOP("modello"), "ModelDock", Model1, Qt::RightDockWidgetArea);
    System1 = new SystemPanel(this);
    System1->sensorColors = {sensor1Color, sensor2Color};
    System1->ductChosen = [this](int duct) { chooseDuct(duct); };
    // A system from a set has its own ducts, plenums and sensors: the single
    // duct's fields do not apply while it is loaded.
    System1->systemShown = [this](bool network) {
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
            e->setEnabled(!network);
            e->setToolTip(network ? tr("il sistema caricato si modifica nel pannello \"sistema\"") : QString());
        }
    };
    SystemDock = addWorkbenchDock(SystemPanel::tr("sistema"), "SystemDock", System1);
    // Before a run the duct's picture follows the fields as they are typed.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!history_ || history_->nMesh <= 0) updateMarkers();
        });
    updateMarkers();
    MapDock->resize(520, 400);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName("StatusLabel1");
    WarningCount = new QLabel(WarningList::countText(nullptr), this);
    WarningCount->setObjectName("WarningCount1");
    Progress1 = new QProgressBar(this);
    Progress1->setRange(0, stepCount);
    Progress1->setMaximumWidth(200);
    Progress1->setFormat(tr("passo %v / %m"));
    Progress1->hide();
    statusBar()->addWidget(StatusLabel, 1);
    statusBar()->addPermanentWidget(Progress1);
    statusBar()->addPermanentWidget(WarningCount);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        Progress1->setValue(worker_.stepsDone());
        StatusLabel->setText(tr("calcolo in corso: passo %1 / %2").arg(worker_.stepsDone()).arg(Progress1->maximum()));
    });
}

OptimiseDialog* TDulvaneMainW::optimiseDialog() {
    if (!optimise_) {
        optimise_ = new OptimiseDialog(this);
        optimise_->baseInputs = [this] { return readInputs(); };
        // The best inputs in the fields, and run: the workbench shows the
        // best run's traces, the run before it as the ghost.
        optimise_->showBest = [this](const RunInputs& best) {
            if (computing()) return;
            Files1->showInputs(best);
            calcola1Click();
        };
    }
    return optimise_;
}

QDockWidget* TDulvaneMainW::addWorkbenchDock(const QString& title, const char* name, QWidget* content) {
    auto* d = new QDockWidget(title, this);
    d->setObjectName(name);
    d->setWidget(content);
    addDockWidget(Qt::RightDockWidgetArea, d);
    d->hide();  // the workbench's docks start closed
    ReplayBar1->addAction(d->toggleViewAction());
    if (!Viste1) {
        Viste1 = new QMenu(tr("viste"), this);
        Viste1->setObjectName("Viste1");
    }
    Viste1->addAction(d->toggleViewAction());
    return d;
}

int TDulvaneMainW::gasFlag() const { return RadioGroup1->itemIndex() == 1 ? 0 : 1; }

RunInputs TDulvaneMainW::readInputs() const {
    RunInputs in;
    in.volume = readEditValue(*Edit2) / 1000.0;    // l -> m3
    in.diameter = readEditValue(*Edit1) / 1000.0;  // mm -> m
    in.length = readEditValue(*Edit3) / 1000.0;    // mm -> m
    in.pressure = readEditValue(*Edit4);            // ratio to 101325 Pa [atm]
    in.x1 = readEditValue(*Edit5) / 1000.0;        // mm -> m
    in.x2 = readEditValue(*Edit6) / 1000.0;        // mm -> m
    in.gasFlag = gasFlag();
    in.resultFile = Files1->resultFile().toStdString();
    Model1->applyTo(in);
    System1->applyTo(in);
    return in;
}

// Checks the inputs (nothing runs when one is refused), then starts the run
// on the worker thread; the views show the progress until runDone.
void TDulvaneMainW::calcola1Click() {
    if (worker_.running()) return;
    RunInputs inputs;
    try {
        inputs = readInputs();
        checkInputs(inputs);
    } catch (const std::exception& error) {
        showError_(QString::fromUtf8(error.what()));
        return;
    }
    ResultFiles::rememberInputs(inputs);
    player_.pause();
    recording_ = std::make_unique<RunHistory>();
    recorder_ = std::make_unique<HistoryRecorder>(*recording_);
    // A system's run: one history per duct.
    if (inputs.system.given()) systemRecorder_ = std::make_unique<SystemRecorder>();
    RunObserver* recorder = systemRecorder_ ? static_cast<RunObserver*>(systemRecorder_.get()) : recorder_.get();
    calcola1->setEnabled(false);
    apri1->setEnabled(false);
    Progress1->setRange(0, stepCountOf(inputs));
    Progress1->setValue(0);
    Progress1->show();
    progressTimer_->start();
    StatusLabel->setText(tr("calcolo in corso: passo 0 / %1").arg(stepCountOf(inputs)));
    worker_.start(run_, inputs, {recorder, &beep_, Checks1->startRun()}, [this](const RunOutcome& outcome) { runDone(outcome); });
}

// The run has ended: its records (all, or those before a stop or an error)
// go on the views. A complete run is replayed from its first record; a
// stopped or failed one shows its last record, where it ended.
void TDulvaneMainW::runDone(const RunOutcome& outcome) {
    progressTimer_->stop();
    Progress1->hide();
    calcola1->setEnabled(true);
    apri1->setEnabled(true);
    recorder_.reset();
    if (closePending_) {
        closePending_ = false;
        close();
        return;
    }
    std::unique_ptr<RunHistory> history = std::move(recording_);
    ductHistories_.clear();
    shownDuct_ = 0;
    if (systemRecorder_) {
        ductHistories_ = systemRecorder_->take();
        systemRecorder_.reset();
        history = ductHistories_.empty() ? nullptr : std::move(ductHistories_.front());
        System1->setChosen(0);
    }
    const int records = history ? history->steps : 0;
    if (history_ && history) Compare1->keepAsGhost(*history_);  // the previous run, in grey
    showHistory(std::move(history));
    if (history_ && outcome.error.isEmpty()) Files1->runEnded(*history_);
    Checks1->runEnded();
    if (!outcome.error.isEmpty()) {
        StatusLabel->setText(tr("calcolo fallito dopo %1 passi").arg(records));
        player_.toEnd();
        showError_(outcome.error);
    } else if (outcome.stopped) {
        StatusLabel->setText(tr("calcolo interrotto dopo %1 passi").arg(records));
        player_.toEnd();
    } else {
        StatusLabel->setText(tr("calcolo completato: %1 passi, risultato in %2")
                                 .arg(records)
                                 .arg(QString::fromStdString(history_->inputs.resultFile)));
        Chart1->setFocus();  // the replay keys act at once
        const RunHistory& h = *history_;
        growing_.start(h, {{FastLineSeries6, &h.plenumPressure},
                           {FastLineSeries7, &h.sensor1},
                           {FastLineSeries8, &h.sensor2},
                           {FastLineSeries9, &h.plenumTemperature}});
        growing_.growTo(player_.index());
        player_.play();
    }
}

void TDulvaneMainW::esci1Click() {
    if (worker_.running()) worker_.requestStop();
    else player_.pause();
}

void TDulvaneMainW::apri1Click() {
    const QString path = QFileDialog::getOpenFileName(this, tr("apri un file di risultati"), QString(),
                                                      tr("risultati (*.cnd *.nc);;tutti i file (*)"));
    if (!path.isEmpty()) openResultFile(path);
}

bool TDulvaneMainW::openResultFile(const QString& path) {
    if (worker_.running()) return false;
    std::unique_ptr<RunHistory> history;
    try {
        history = std::make_unique<RunHistory>(readHistory(path.toStdString()));
        if (history->steps == 0) throw IoError(tr("Il file \"%1\" non contiene alcun passo completo.").arg(path).toStdString());
    } catch (const std::exception& error) {
        showError_(tr("Impossibile aprire il risultato. %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    const bool truncated = history->truncated;
    const int steps = history->steps;
    // The first file of a system's run: the files of its other ducts beside it.
    const std::vector<std::string> files = resultFilesOf(path.toStdString());
    const bool system = files.size() > 1 && std::none_of(files.begin(), files.end(), [](const std::string& f) { return f.empty(); });
    std::vector<std::unique_ptr<RunHistory>> ducts;
    if (system) {
        ducts.push_back(std::move(history));
        try {
            for (std::size_t i = 1; i < files.size(); ++i)
                ducts.push_back(std::make_unique<RunHistory>(readHistory(files[i])));
        } catch (const std::exception& error) {
            showError_(tr("Impossibile aprire il risultato. %1").arg(QString::fromUtf8(error.what())));
            return false;
        }
    }
    // "calcola" then runs the case shown.
    const QString inputsNote = system ? showSystemInputsOf(ducts, files) : Files1->showInputsOf(*history);
    player_.pause();
    if (system) {
        showDuctHistories(std::move(ducts));
        Checks1->clearForFile();
    } else {
        ductHistories_.clear();
        shownDuct_ = 0;
        showHistory(std::move(history));
        Checks1->checkFile(*history_);
    }
    StatusLabel->setText((truncated ? tr("%1: file troncato, mostrati i %2 passi completi").arg(path).arg(steps)
                                    : tr("%1: %2 passi").arg(path).arg(steps)) +
                         "; " + inputsNote);
    return true;
}

// The input set beside a system's first result file into the fields and the
// dock "sistema", and each duct's inputs into its history, when every duct's
// mesh count as the set builds it is its file's. Returns the note for the
// status bar.
QString TDulvaneMainW::showSystemInputsOf(std::vector<std::unique_ptr<RunHistory>>& ducts,
                                          const std::vector<std::string>& files) {
    const QString set = ResultFiles::inputsPathOf(QString::fromStdString(files.front()));
    RunInputs inputs;
    try {
        inputs = readInputSet(set.toStdString());
    } catch (const std::exception& error) {
        return tr("insieme di ingressi illeggibile (%1): i campi non sono gli ingressi di questo risultato")
            .arg(QString::fromUtf8(error.what()));
    }
    if (inputs.system.ducts.size() != ducts.size()) return {};
    for (std::size_t i = 0; i < ducts.size(); ++i) {
        int meshes = -1;
        try {
            const RunInputs d = ductInputs(inputs, i);
            meshes = meshCountOf(d.length, d.model.meshLength);
        } catch (const std::exception&) {
            // A length or mesh length that builds no duct: no fit.
        }
        if (meshes != ducts[i]->nMesh)
            return tr("l'insieme di ingressi %1 dà %2 mesh al condotto \"%3\", il risultato ne ha %4: i campi non "
                      "sono gli ingressi di questo risultato")
                .arg(set)
                .arg(meshes)
                .arg(QString::fromStdString(inputs.system.ducts[i].name))
                .arg(ducts[i]->nMesh);
    }
    for (std::size_t i = 0; i < ducts.size(); ++i) {
        ducts[i]->inputs = ductInputs(inputs, i);
        ducts[i]->inputs.resultFile = files[i];
    }
    inputs.resultFile = files.front();
    Files1->showInputs(inputs);
    return tr("ingressi del sistema da %1").arg(set);
}

void TDulvaneMainW::openArguments(const QStringList& arguments) {
    if (arguments.size() > 1) openResultFile(arguments.at(1));
}

void TDulvaneMainW::showDuctHistories(std::vector<std::unique_ptr<RunHistory>> histories) {
    player_.pause();
    ductHistories_ = std::move(histories);
    shownDuct_ = 0;
    System1->setChosen(0);
    showHistory(ductHistories_.empty() ? nullptr : std::move(ductHistories_.front()));
}

// The views go over to another duct's history at the same record: the one
// shown goes back to its place among the system's histories.
void TDulvaneMainW::chooseDuct(int duct) {
    const int count = static_cast<int>(ductHistories_.size());
    if (duct < 0 || duct >= count || duct == shownDuct_ || !ductHistories_[static_cast<std::size_t>(duct)]) return;
    const int k = player_.index();
    const bool playing = player_.playing();
    player_.pause();
    ductHistories_[static_cast<std::size_t>(shownDuct_)] = std::move(history_);
    shownDuct_ = duct;
    showHistory(std::move(ductHistories_[static_cast<std::size_t>(duct)]));
    System1->setChosen(duct);
    if (history_ && history_->steps > 0) player_.seek(std::min(k, history_->steps - 1));
    if (playing) player_.play();
}

void TDulvaneMainW::showHistory(std::unique_ptr<RunHistory> history) {
    growing_.finish();
    history_ = std::move(history);
    const RunHistory* h = history_.get();
    FastLineSeries6->replace(h ? tracePoints(*h, h->plenumPressure) : QList<QPointF>());
    FastLineSeries7->replace(h ? tracePoints(*h, h->sensor1) : QList<QPointF>());
    FastLineSeries8->replace(h ? tracePoints(*h, h->sensor2) : QList<QPointF>());
    FastLineSeries9->replace(h ? tracePoints(*h, h->plenumTemperature) : QList<QPointF>());
    FastLineSeries9->line()->setVisible(h && !h->plenumTemperature.empty());
    ProbeList1->setHistory(h);
    Spectrum1->setHistory(h);
    sensorMesh1_ = h ? sensorMesh(*h, h->inputs.x1, h->sensor1) : 0;
    sensorMesh2_ = h ? sensorMesh(*h, h->inputs.x2, h->sensor2) : 0;
    // Where the sensors read (the left end of their mesh), in the legend.
    sensorStations_[0] = h ? sensorStationMm(*h, 0, sensorMesh1_) : std::nan("");
    sensorStations_[1] = h ? sensorStationMm(*h, 1, sensorMesh2_) : std::nan("");
    FastLineSeries7->line()->setName(tr("primo sensore") + (h ? " " + sensorLabel(0, sensorStations_[0]) : QString()));
    FastLineSeries8->line()->setName(tr("secondo sensore") + (h ? " " + sensorLabel(1, sensorStations_[1]) : QString()));

    // The time chart: the whole run; pressures of the plenum and the sensors.
    double lo = 1, hi = 1;
    if (h)
        for (const auto* v : {&h->plenumPressure, &h->sensor1, &h->sensor2})
            for (double x : *v) lo = std::min(lo, x), hi = std::max(hi, x);
    Chart2->setRightHome(250.0, 800.0);
    if (h && !h->plenumTemperature.empty()) {
        const auto [t0, t1] = std::minmax_element(h->plenumTemperature.begin(), h->plenumTemperature.end());
        Chart2->setRightHome(*t0, *t1);
    }
    Chart2->setFittedHome(0.0, std::max(fullRunMs(), h ? runEndMs(*h) : 0.0), lo, hi);
    Chart2->setCursorX(std::nan(""));
    showDuctHome();
    Map1->setHistory(h, quantity_);
    WarningList1->setHistory(h);
    WarningCount->setText(WarningList::countText(h));
    updateMarkers();
    // The time step is the first record's time (k dt with k = 1).
    player_.setRecords(h ? h->steps : 0, h && !h->time.empty() ? h->time[0] : stepLength);
    ReplayBar1->setRecords(h ? h->steps : 0);
    if (h && h->steps > 0) showRecord(0);
    else {
        FastLineSeries3->clear();
        Chart1->setNote(QString());
    }
    Compare1->historyShown();
    Esporta1->setResultShown(h != nullptr);
    Files1->setResultShown(h && !h->inputs.resultFile.empty());
}

// The duct chart's axes: the duct and the whole run's range of the quantity.
void TDulvaneMainW::showDuctHome() {
    const RunHistory* h = history_.get();
    // A system's duct by its name.
    const std::vector<DuctInput>& ducts = System1->system().ducts;
    if (!ductHistories_.empty() && shownDuct_ < static_cast<int>(ducts.size()))
        Chart1->chart()->setTitle(tr("%1 nel condotto \"%2\"")
                                      .arg(quantityName(quantity_))
                                      .arg(QString::fromStdString(ducts[static_cast<std::size_t>(shownDuct_)].name)));
    else
        Chart1->chart()->setTitle(tr("%1 nel condotto").arg(quantityName(quantity_)));
    Chart1->leftAxis().axis()->setTitleText(quantityTitle(quantity_));
    const double length = h && !h->right.empty() ? h->right.back() : 5000.0;
    if (h && !holdsQuantity(*h, quantity_))
        Chart1->chart()->setTitle(tr("%1: grandezza non presente nel file").arg(quantityName(quantity_)));
    const auto [lo, hi] = h ? profileRange(*h, quantity_) : std::pair<double, double>(0.5, 2.5);
    Chart1->setHome(0.0, length, lo, hi);
}

void TDulvaneMainW::setQuantity(Quantity q) {
    quantity_ = q;
    const int i = static_cast<int>(std::find(shownQuantities.begin(), shownQuantities.end(), q) - shownQuantities.begin());
    if (i < static_cast<int>(shownQuantities.size()) && ReplayBar1->quantityBox->currentIndex() != i)
        ReplayBar1->quantityBox->setCurrentIndex(i);  // comes back here once
    showDuctHome();
    Map1->setHistory(history_.get(), quantity_);
    Map1->setCursorRecord(player_.index());
    if (history_) showRecord(player_.index());
}

// Every view at record k: the duct profile, the time cursor, the map's
// cursor, the tool bar's time and step.
void TDulvaneMainW::showRecord(int k) {
    if (!history_ || history_->steps == 0) return;
    profilePoints(*history_, quantity_, k, profile_);
    FastLineSeries3->replace(profile_);
    const double t = recordTimeMs(*history_, k);
    if (growing_.active()) {
        if (player_.playing()) growing_.growTo(k);
        else growing_.finish();
    }
    Chart1->setNote(pictureTimeText(t));  // the profile's instant, also on its pictures
    Chart2->setCursorX(t);
    Map1->setCursorRecord(k);
    ReplayBar1->showRecord(k, t, history_->steps);
    // The chart learns of its new points through a queued call; delivering
    // it now makes this record's frame the next one painted.
    QCoreApplication::sendPostedEvents(Chart1->scene(), QEvent::MetaCall);
}

void TDulvaneMainW::addProbe(double xMm) {
    if (!history_ || history_->right.empty()) return;
    ProbeList1->add(std::clamp(xMm, 0.0, history_->right.back()));
}

// Removes the probe whose marker line lies under a right-click at x [mm]
// on the duct chart (within a few pixels).
void TDulvaneMainW::removeProbeAt(double xMm) {
    constexpr double reach = 6;  // [px]
    const double at = Chart1->toView(QPointF(xMm, 0)).x();
    int nearest = 0;
    double distance = reach;
    for (const ProbeList::Probe& p : ProbeList1->probes()) {
        const double d = std::abs(Chart1->toView(QPointF(p.xMm, 0)).x() - at);
        if (d <= distance) nearest = p.number, distance = d;
    }
    if (nearest == 0) return;
    ProbeList1->removeNumber(nearest);
    StatusLabel->setText(tr("sonda P%1 rimossa").arg(nearest));
}

// The sensors where they read (the left end of their mesh: "S1 (60.24 mm)")
// and the probes by their numbers, on the duct chart and the map.
void TDulvaneMainW::updateMarkers() {
    std::vector<TChart::Marker> markers;
    const RunHistory* h = history_.get();
    if (h && h->nMesh > 0) {
        for (int s = 0; s < 2; ++s) {
            const int mesh = s == 0 ? sensorMesh1_ : sensorMesh2_;
            if (mesh >= 1 && mesh <= h->nMesh && std::isfinite(sensorStations_[s]))
                markers.push_back({sensorStations_[s], sensorLabel(s, sensorStations_[s]), s == 0 ? sensor1Color : sensor2Color});
        }
    }
    for (const ProbeList::Probe& p : ProbeList1->probes())
        markers.push_back({p.xMm, QString("P%1").arg(p.number), p.color});
    std::vector<PositionTimeMap::Marker> onMap;
    for (const TChart::Marker& m : markers) onMap.push_back({m.x, m.label, m.color});
    Map1->setMarkers(std::move(onMap));
    std::vector<std::pair<double, QString>> onDuct;
    for (const TChart::Marker& m : markers) onDuct.push_back({m.x, m.label});
    // No run shown: the sensors where they are typed.
    if (!(h && h->nMesh > 0))
        for (int s = 0; s < 2; ++s) {
            bool ok = false;
            const double x = (s == 0 ? Edit5 : Edit6)->text().toDouble(&ok);
            if (ok) onDuct.push_back({x, QString("S%1").arg(s + 1)});
        }
    Chart1->setMarkers(std::move(markers));
    updateSchematic();
    const double length = h && h->nMesh > 0 ? h->right.back() : Edit3->text().toDouble();
    Model1->setDuct(length, Edit1->text().toDouble(), std::move(onDuct));
}

// The schematic: the single duct of the fields (before a network is
// loaded), the system's sensors on their ducts and the probes on the duct
// shown.
void TDulvaneMainW::updateSchematic() {
    if (!System1->network()) {
        // The fields as typed; a sensor whose text is not a number is not drawn.
        const auto number = [](const QLineEdit* e, double scale) {
            bool ok = false;
            const double v = e->text().toDouble(&ok);
            return ok ? v * scale : std::nan("");
        };
        RunInputs in;
        in.length = number(Edit3, 1e-3);    // mm -> m
        in.diameter = number(Edit1, 1e-3);  // mm -> m
        in.volume = number(Edit2, 1e-3);    // l -> m3
        in.pressure = number(Edit4, 1.0);   // [atm]
        in.x1 = number(Edit5, 1e-3);        // mm -> m
        in.x2 = number(Edit6, 1e-3);        // mm -> m
        System1->showSingleDuct(in);
    }
    std::vector<SchematicMark> probes;
    for (const ProbeList::Probe& p : ProbeList1->probes())
        probes.push_back({shownDuct_, p.xMm, QString("P%1").arg(p.number), p.color});
    System1->setMarks(std::move(probes));
}

QString TDulvaneMainW::ductReadOut(double x) const {
    return ::ductReadOut(history_.get(), quantity_, player_.index(), x);
}

QString TDulvaneMainW::timeReadOut(double tMs) const {
    ReadOutPlaces places;
    places.sensorsMm = sensorStations_;
    for (const ProbeList::Probe& p : ProbeList1->probes()) places.probes.emplace_back(p.number, p.xMm);
    return ::timeReadOut(history_.get(), tMs, places);
}

// Panel2 (the time chart) takes half of the height below the input panel,
// rounded down; Panel3 (the duct chart) the rest. A window too narrow for
// the description and the whole captions of the inputs leaves out the
// description.
void TDulvaneMainW::FormResize() {
    const int width = client_->width();
    const int height = client_->height();
    // The description shows only where the inputs keep their captions whole
    // beside it: the row's preferred width (whole captions) with the description in it.
    QLayout* row = Panel1->layout();
    const int withDescription = row->sizeHint().width() + (Memo1->isHidden() ? Memo1->width() + row->spacing() : 0);
    Memo1->setVisible(width >= withDescription);
    const int timeChartHeight = std::max(0, (height - inputPanelHeight) / 2);
    Panel1->setGeometry(0, 0, width, inputPanelHeight);
    Panel2->setGeometry(0, inputPanelHeight, width, timeChartHeight);
    Panel3->setGeometry(0, inputPanelHeight + timeChartHeight, width,
                        std::max(0, height - inputPanelHeight - timeChartHeight));
}

// Space, left/right, Home/End move the replay from anywhere in the window
// except an input field, where they edit the text.
bool TDulvaneMainW::handleKey(QKeyEvent* event) {
    if (isInputField(QApplication::focusWidget())) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Space: player_.togglePlay(); return true;
    case Qt::Key_Left: player_.pause(), player_.step(-1); return true;
    case Qt::Key_Right: player_.pause(), player_.step(1); return true;
    case Qt::Key_Home: player_.toStart(); return true;
    case Qt::Key_End: player_.toEnd(); return true;
    default: return false;
    }
}

bool TDulvaneMainW::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) FormResize();
    if (watched == Chart1->viewport() && event->type() == QEvent::Paint) {
        // The player's next tick is a zero timer: it runs after this paint.
        player_.framePainted();
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (w && w->window() == this && (w == focus || (!focus && w == this))) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) return false;
            if (handleKey(key)) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing during a computation stops it; the window closes when the run
// has ended (the worker delivers its outcome).
void TDulvaneMainW::closeEvent(QCloseEvent* event) {
    player_.pause();
    if (!worker_.running()) {
        event->accept();
        return;
    }
    worker_.requestStop();
    closePending_ = true;
    event->ignore();
}
