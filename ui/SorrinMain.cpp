#include "ui/SorrinMain.h"

#include "run/result_reader.h"
#include "run/run_simulation.h"
#include "ui/chart_layer.h"
#include "ui/radio_group.h"
#include "ui/read_edit_value.h"
#include "ui/warning_beep.h"

#include <QAction>
#include <QChart>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

bool stopRequested = false;

namespace {

const char* const resultFileName = "condotto.cnd";
constexpr int inputPanelHeight = 81;  // [px]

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

// "calcola" is greyed, and the window knows a command is running, from the
// start to the end of the command, however it ends.
class CommandScope {
public:
    CommandScope(bool& running, QAction& command) : running_(running), command_(command) {
        running_ = true;
        command_.setEnabled(false);
    }
    ~CommandScope() {
        command_.setEnabled(true);
        running_ = false;
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    bool& running_;
    QAction& command_;
};

} // namespace

TDulvaneMainW::TDulvaneMainW(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    setObjectName("DulvaneMainW");
    setWindowTitle("simulazione della propagazione di un gas in un condotto");
    setCentralWidget(client_);

    Panel1 = newPanel("Panel1", client_);
    Panel2 = newPanel("Panel2", client_);
    Panel3 = newPanel("Panel3", client_);
    buildInputPanel();
    buildCharts();

    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    calcola1 = MainMenu1->addAction("calcola");
    calcola1->setObjectName("calcola1");
    esci1 = MainMenu1->addAction("interrompi calcolo");
    esci1->setObjectName("esci1");
    connect(calcola1, &QAction::triggered, this, [this] { calcola1Click(); });
    connect(esci1, &QAction::triggered, this, [this] { esci1Click(); });

    run_ = [](const std::string& fileName, int gasFlag, double V, double D, double L, double p, double x1,
              double x2) { runSimulation(fileName, gasFlag, V, D, L, p, x1, x2); };
    showError_ = [this](const QString& message) { QMessageBox::critical(this, "Errore", message); };
    previousSink_ = setWarningSink(&beep_);

    // The client area is the window below its menu: its height is the one
    // that the panels share.
    client_->installEventFilter(this);
    resize(1225, 833);
    move(10, 121);
    FormResize();
}

TDulvaneMainW::~TDulvaneMainW() { setWarningSink(previousSink_); }

void TDulvaneMainW::buildInputPanel() {
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName("Memo1");
    Memo1->setFixedSize(417, 65);
    Memo1->setPlainText("Il programma simula la propagazione di onde di pressione lungo un condotto di sezione \n"
                        "costante collegato ad un plenum attraverso una valvola .\n"
                        "Lungo il condotto sono previsti due sensori di pressione che rilevano il passaggio \n"
                        "dell'onda \n"
                        "di pressione.\n");

    RadioGroup1 = new TRadioGroup("composizione del gas", {"aria", "gas di scarico"}, Panel1);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setFixedHeight(65);
    RadioGroup1->setItemIndex(0);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    auto field = [&](int row, int column, const char* label, const char* name, const char* text) {
        auto* edit = new QLineEdit(text, Panel1);
        edit->setObjectName(name);
        edit->setAccessibleName(label);
        edit->setFixedSize(90, 21);
        auto* caption = new QLabel(label, Panel1);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 2 * column);
        grid->addWidget(edit, row, 2 * column + 1);
        return edit;
    };
    Edit2 = field(0, 0, "volume del plenum [litri]", "Edit2", "0.912");
    Edit4 = field(0, 1, "pressione iniziale nel plenum [bar]", "Edit4", "2");
    Edit3 = field(1, 0, "lunghezza del condotto [mm]", "Edit3", "5000");
    Edit1 = field(1, 1, "diametro del condotto [mm]", "Edit1", "25");
    Edit5 = field(2, 0, "posizione primo sensore [mm]", "Edit5", "100");
    Edit6 = field(2, 1, "posizione secondo sensore [mm]", "Edit6", "3000");
    grid->setColumnMinimumWidth(2, 200);

    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(12);
    row->addWidget(Memo1);
    row->addWidget(RadioGroup1);
    row->addLayout(grid);
    row->addStretch();
}

void TDulvaneMainW::buildCharts() {
    Chart2 = new TChart("pressione nel plenum e  nelle due stazioni di misura", Panel2);
    Chart2->setObjectName("Chart2");
    Chart2->bottomAxis().axis()->setTitleText("tempo [m sec]");
    Chart2->bottomAxis().setMaximum(0.06);
    Chart2->bottomAxis().setMinimum(0.0);
    Chart2->leftAxis().axis()->setTitleText("pressione [bar]");
    Chart2->leftAxis().setMaximum(10.0);
    Chart2->leftAxis().setMinimum(0.5);
    Chart2->leftAxis().setAutomatic(true);
    Chart2->setLegendVisible(true);
    Chart2->setRubberBand(QChartView::RectangleRubberBand);
    FastLineSeries6 = &Chart2->addSeries("plenum", QColor(0, 128, 0));
    FastLineSeries7 = &Chart2->addSeries("primo sensore", QColor(255, 0, 0));
    FastLineSeries8 = &Chart2->addSeries("secondo sensore", QColor(255, 255, 0));
    fill(Panel2, Chart2);

    Chart1 = new TChart("pressione nel condotto", Panel3);
    Chart1->setObjectName("Chart1");
    Chart1->bottomAxis().axis()->setTitleText("posizione sul condotto [mm]");
    Chart1->bottomAxis().setMaximum(6000.0);
    Chart1->bottomAxis().setMinimum(0.0);
    Chart1->bottomAxis().axis()->setGridLineVisible(false);
    Chart1->leftAxis().axis()->setTitleText("pressione [bar]");
    Chart1->leftAxis().setMaximum(10.0);
    Chart1->leftAxis().setMinimum(0.5);
    Chart1->leftAxis().axis()->setGridLineVisible(false);
    Chart1->setLegendVisible(false);
    Chart1->setRubberBand(QChartView::RectangleRubberBand);
    Chart1->chart()->setAnimationOptions(QChart::GridAxisAnimations);
    FastLineSeries3 = &Chart1->addSeries("condotto", QColor(0, 128, 0));
    fill(Panel3, Chart1);
}

int TDulvaneMainW::gasFlag() const { return RadioGroup1->itemIndex() == 1 ? 0 : 1; }

void TDulvaneMainW::calcola1Click() {
    // A command started from inside the replay would rewrite the file that
    // the replay is reading.
    if (commandRunning_) return;
    {
        CommandScope scope(commandRunning_, *calcola1);
        try {
            command();
        } catch (const std::exception& error) {
            showError_(QString::fromUtf8(error.what()));
        } catch (...) {
            showError_("Errore sconosciuto.");
        }
    }
    if (closePending_) {
        closePending_ = false;
        close();
    }
}

// Reads and converts the inputs, sets the axes, runs the simulation and
// replays its file whether or not the run failed; the replay's error, or
// else the run's, reaches the caller.
void TDulvaneMainW::command() {
    stopRequested = false;
    const double V = readEditValue(*Edit2) / 1000.0;  // l -> m3
    const double D = readEditValue(*Edit1) / 1000.0;  // mm -> m
    const double L = readEditValue(*Edit3) / 1000.0;  // mm -> m
    const double p = readEditValue(*Edit4);            // ratio to 101325 Pa
    const double x1 = readEditValue(*Edit5) / 1000.0;  // mm -> m
    const double x2 = readEditValue(*Edit6) / 1000.0;  // mm -> m

    double ductMaximum = p / 1.2;
    if (p > 5) ductMaximum = 5;
    Chart1->leftAxis().setMaximum(ductMaximum);
    Chart1->leftAxis().setMinimum(0.5);
    Chart2->leftAxis().setMaximum(p * 1.15);
    Chart2->leftAxis().setMinimum(0.5);
    Chart1->bottomAxis().setMaximum(L * 1000.0);  // [mm]

    const int gas = gasFlag();
    std::exception_ptr runError;
    try {
        run_(resultFileName, gas, V, D, L, p, x1, x2);
    } catch (...) {
        runError = std::current_exception();
    }
    replay();
    if (runError) std::rethrow_exception(runError);
}

// Feeds the charts from the result file, one record at a time, and lets the
// window repaint and carry out menu commands after each record. A record cut
// short by the end of the file (a run that stopped inside it) shows what it
// holds and ends the replay.
void TDulvaneMainW::replay() {
    FastLineSeries6->clear();
    FastLineSeries7->clear();
    FastLineSeries8->clear();
    // No profile of an earlier run stays beside this run's time chart.
    FastLineSeries3->clear();
    ResultReader reader(resultFileName);

    ResultRecord record;
    QList<QPointF> profile;
    for (;;) {
        record.hasTimeLine = false;
        record.nMesh = 0;
        record.meshes.clear();
        const ReadStatus status = reader.next(record);
        if (status == ReadStatus::end) break;

        if (record.hasTimeLine) {
            FastLineSeries6->addXY(record.time, record.plenumPressure);
            FastLineSeries7->addXY(record.time, record.sensor1);
            FastLineSeries8->addXY(record.time, record.sensor2);
        }
        if (status == ReadStatus::record || record.nMesh > 0 || !record.meshes.empty()) {
            // Two points per mesh: neighbouring meshes give two points at
            // their common position, one for each side of the boundary.
            profile.clear();
            profile.reserve(2 * static_cast<qsizetype>(record.meshes.size()));
            for (const MeshSample& m : record.meshes) {
                profile.append(QPointF(m.left, m.pLeft));
                profile.append(QPointF(m.right, m.pRight));
            }
            FastLineSeries3->replace(profile);
        }
        // The charts learn of their changes through queued calls; delivering
        // them first makes this record's frame part of the message
        // processing that follows, so every record is painted.
        QCoreApplication::sendPostedEvents(Chart1->scene(), QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(Chart2->scene(), QEvent::MetaCall);
        QCoreApplication::processEvents();
        if (status == ReadStatus::truncated || stopRequested) break;
    }
}

void TDulvaneMainW::esci1Click() { stopRequested = true; }

// Panel2 (the time chart) takes half of the height below the input panel,
// rounded down; Panel3 (the duct chart) the rest.
void TDulvaneMainW::FormResize() {
    const int width = client_->width();
    const int height = client_->height();
    const int timeChartHeight = std::max(0, (height - inputPanelHeight) / 2);
    Panel1->setGeometry(0, 0, width, inputPanelHeight);
    Panel2->setGeometry(0, inputPanelHeight, width, timeChartHeight);
    Panel3->setGeometry(0, inputPanelHeight + timeChartHeight, width,
                        std::max(0, height - inputPanelHeight - timeChartHeight));
}

bool TDulvaneMainW::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

// Closing during a command ends the replay after the current record; the
// window closes when the command has ended (after its error box, if any).
void TDulvaneMainW::closeEvent(QCloseEvent* event) {
    if (!commandRunning_) {
        event->accept();
        return;
    }
    stopRequested = true;
    closePending_ = true;
    event->ignore();
}
