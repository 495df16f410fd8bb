#include "ui/system_panel.h"

#include "run/number_syntax.h"
#include "ui/system_schematic.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

enum DuctColumn { nameColumn, lengthColumn, diameterColumn, meshColumn, frictionColumn };
enum EndColumn { endColumn, kindColumn, pressureColumn, temperatureColumn };

// The shortest text that reads back as v; empty for none.
QString numberText(std::optional<double> v) {
    if (!v || !std::isfinite(*v)) return {};
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, *v);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

QTableWidget* newTable(const char* name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

EndInput* findEndInput(SystemInput& s, const EndRef& end) {
    for (EndInput& e : s.ends)
        if (e.end == end) return &e;
    return nullptr;
}

bool inJunction(const SystemInput& s, const EndRef& end) {
    for (const JunctionInput& j : s.junctions)
        if (std::find(j.ports.begin(), j.ports.end(), end) != j.ports.end()) return true;
    return false;
}

// The end of the ends' table's row: two rows a duct, left then right.
EndRef endOfRow(const SystemInput& s, int row) {
    return {s.ducts[static_cast<std::size_t>(row / 2)].name, row % 2 == 0 ? EndSide::left : EndSide::right};
}

} // namespace

SystemPanel::SystemPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("SystemPanel");
    schematic = new SystemSchematic(this);
    ductBox = new QComboBox(this);
    ductBox->setObjectName("ductBox");
    ductBox->setAccessibleName(tr("condotto"));
    ducts = newTable("ductTable", {tr("nome"), tr("lunghezza [mm]"), tr("diametro [mm]"), tr("maglia [mm]"), tr("attrito [-]")}, this);
    ends = newTable("endTable", {tr("estremità"), tr("tipo"), tr("pressione [atm]"), tr("temperatura [K]")}, this);
    note = new QLabel(this);
    note->setObjectName("systemNote");
    note->setWordWrap(true);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(tr("condotto"), this));
    chooser->addWidget(ductBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(schematic, 2);
    layout->addLayout(chooser);
    layout->addWidget(ducts, 1);
    layout->addWidget(ends, 1);
    layout->addWidget(note);

    schematic->ductChosen = [this](int d) {
        setChosen(d);
        if (ductChosen) ductChosen(d);
    };
    connect(ductBox, &QComboBox::activated, this, [this](int d) {
        schematic->setChosen(d);
        if (ductChosen) ductChosen(d);
    });
    connect(ducts, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { edited(item); });
    connect(ends, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { edited(item); });
    showSystem(RunInputs{});
}

QString SystemPanel::kindText(EndKind kind) {
    switch (kind) {
    case EndKind::open: return tr("aperta");
    case EndKind::closed: return tr("chiusa");
    case EndKind::valve: return tr("valvola");
    case EndKind::reservoir: return tr("serbatoio");
    case EndKind::anechoic: return tr("anecoica");
    case EndKind::junction: return tr("giunzione");
    }
    return {};
}

void SystemPanel::showSystem(const RunInputs& inputs) {
    network_ = inputs.system.given();
    system_ = network_ ? inputs.system : singleDuctSystem(inputs);
    fill();
    setChosen(0);
    if (systemShown) systemShown(network_);
}

void SystemPanel::showSingleDuct(const RunInputs& inputs) {
    if (network_) return;
    system_ = singleDuctSystem(inputs);
    const int shown = chosen();
    fill();
    setChosen(shown);
}

void SystemPanel::applyTo(RunInputs& inputs) const {
    if (network_) inputs.system = system_;
}

void SystemPanel::setChosen(int duct) {
    schematic->setChosen(duct);
    if (duct >= 0 && duct < ductBox->count()) ductBox->setCurrentIndex(duct);
}

int SystemPanel::chosen() const { return schematic->chosen(); }

void SystemPanel::fill() {
    filling_ = true;
    note->clear();
    const bool editable = network_;
    ductBox->clear();
    ducts->setRowCount(static_cast<int>(system_.ducts.size()));
    for (int i = 0; i < ducts->rowCount(); ++i) {
        const DuctInput& d = system_.ducts[static_cast<std::size_t>(i)];
        ductBox->addItem(QString::fromStdString(d.name));
        ducts->setItem(i, nameColumn, cell(QString::fromStdString(d.name), false));
        ducts->setItem(i, lengthColumn, cell(numberText(d.length * 1000.0), editable));
        ducts->setItem(i, diameterColumn, d.shape.empty() ? cell(numberText(d.diameter * 1000.0), editable)
                                                          : cell(tr("forma"), false));
        ducts->setItem(i, meshColumn, cell(numberText(d.meshLength ? std::optional(*d.meshLength * 1000.0) : std::nullopt), editable));
        ducts->setItem(i, frictionColumn, cell(numberText(d.friction), editable));
    }
    ends->setRowCount(2 * static_cast<int>(system_.ducts.size()));
    for (int row = 0; row < ends->rowCount(); ++row) {
        const EndRef end = endOfRow(system_, row);
        const EndInput* given = findEnd(system_, end);
        const EndKind kind = inJunction(system_, end) ? EndKind::junction : given ? given->kind : EndKind::open;
        QString kindLabel = kindText(kind);
        if (kind == EndKind::valve && given) kindLabel += " (" + QString::fromStdString(given->plenum) + ")";
        if (kind == EndKind::junction && given && !given->junction.empty())
            kindLabel += " (" + QString::fromStdString(given->junction) + ")";
        ends->setItem(row, endColumn, cell(QString::fromStdString(endRefText(end)), false));
        ends->setItem(row, kindColumn, cell(kindLabel, false));
        for (int column : {pressureColumn, temperatureColumn}) {
            QTableWidgetItem* item = nullptr;
            if (const std::optional<double>* v = endValue(row, column)) item = cell(numberText(*v), editable);
            else if (const double* p = plenumValue(row, column)) item = cell(numberText(*p), editable);
            else item = cell(QString(), false);
            ends->setItem(row, column, item);
        }
    }
    schematic->setSystem(system_);
    updateMarks();
    filling_ = false;
}

void SystemPanel::setMarks(std::vector<SchematicMark> probes) {
    probes_ = std::move(probes);
    updateMarks();
}

void SystemPanel::updateMarks() {
    std::vector<SchematicMark> marks;
    for (std::size_t i = 0; i < system_.sensors.size(); ++i)
        for (std::size_t d = 0; d < system_.ducts.size(); ++d)
            if (system_.ducts[d].name == system_.sensors[i].duct)
                marks.push_back({static_cast<int>(d), system_.sensors[i].x * 1000.0, QString("S%1").arg(i + 1),
                                 i < sensorColors.size() ? sensorColors[i] : QColor(110, 110, 110)});
    marks.insert(marks.end(), probes_.begin(), probes_.end());
    schematic->setMarks(std::move(marks));
}

std::optional<double>* SystemPanel::endValue(int row, int column) {
    if (row < 0 || row / 2 >= static_cast<int>(system_.ducts.size())) return nullptr;
    const EndRef end = endOfRow(system_, row);
    EndInput* e = findEndInput(system_, end);
    if (!e || inJunction(system_, end)) return nullptr;
    if (e->kind != EndKind::open && e->kind != EndKind::anechoic && e->kind != EndKind::reservoir) return nullptr;
    return column == pressureColumn ? &e->pressure : column == temperatureColumn ? &e->temperature : nullptr;
}

double* SystemPanel::plenumValue(int row, int column) {
    if (row < 0 || row / 2 >= static_cast<int>(system_.ducts.size())) return nullptr;
    EndInput* e = findEndInput(system_, endOfRow(system_, row));
    if (!e || e->kind != EndKind::valve) return nullptr;
    for (PlenumInput& p : system_.plenums)
        if (p.name == e->plenum)
            return column == pressureColumn ? &p.pressure : column == temperatureColumn ? &p.temperature : nullptr;
    return nullptr;
}

// The text of the value a cell stands for, as the tables write it.
QString SystemPanel::storedText(const QTableWidget* table, int row, int column) {
    if (table == ducts) {
        const DuctInput& d = system_.ducts[static_cast<std::size_t>(row)];
        switch (column) {
        case lengthColumn: return numberText(d.length * 1000.0);
        case diameterColumn: return numberText(d.diameter * 1000.0);
        case meshColumn: return numberText(d.meshLength ? std::optional(*d.meshLength * 1000.0) : std::nullopt);
        case frictionColumn: return numberText(d.friction);
        default: return QString::fromStdString(d.name);
        }
    }
    if (const std::optional<double>* v = endValue(row, column)) return numberText(*v);
    if (const double* p = plenumValue(row, column)) return numberText(*p);
    return {};
}

// A number typed into a cell goes into the system (lengths and diameters
// from mm to m); text that is not a number is refused, the cell showing
// its value again. An empty cell takes the set's default where the value
// may be left out (mesh length, friction, an end's ambient state).
void SystemPanel::edited(QTableWidgetItem* item) {
    if (filling_ || !network_) return;
    QTableWidget* table = item->tableWidget();
    const QString text = item->text().trimmed();
    const std::optional<double> value = text.isEmpty() ? std::nullopt : parseNumber(text.toStdString());
    const int row = item->row(), column = item->column();
    const bool optional = (table == ends && endValue(row, column)) ||
                          (table == ducts && (column == meshColumn || column == frictionColumn));
    bool taken = false;
    if (value || (text.isEmpty() && optional)) {
        taken = true;
        if (table == ducts) {
            DuctInput& d = system_.ducts[static_cast<std::size_t>(row)];
            switch (column) {
            case lengthColumn: d.length = *value / 1000.0; break;      // mm -> m
            case diameterColumn: d.diameter = *value / 1000.0; break;  // mm -> m
            case meshColumn: d.meshLength = value ? std::optional(*value / 1000.0) : std::nullopt; break;
            case frictionColumn: d.friction = value; break;
            default: taken = false;
            }
        } else if (std::optional<double>* v = endValue(row, column)) {
            *v = value;
        } else if (double* p = plenumValue(row, column)) {
            *p = *value;
        } else {
            taken = false;
        }
    }
    note->setText(taken ? QString() : tr("\"%1\" non è un numero: il valore resta quello di prima.").arg(text));
    filling_ = true;
    item->setText(storedText(table, row, column));
    filling_ = false;
    if (!taken) return;
    schematic->setSystem(system_);
    if (changed) changed();
}
