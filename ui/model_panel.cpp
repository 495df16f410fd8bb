/*
 * Builds the form for the model inputs from the modelKeys table, one line edit per key, and adds
 * tables for the lift curve and the duct shape with a drawing of the duct. show writes a RunInputs
 * into the widgets and applyTo reads them back, so the two must stay inverse to each other. The
 * tables show mm and ms while the model holds SI units; the conversion factors are passed to
 * fillTable and pointsOf. The drawing is refreshed through updatePicture, from the shape table or,
 * when that has too few points, from the plain duct given to setDuct.
 */
#include "ui/model_panel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "numeric/errors.h"
#include "run/input_set.h"
#include "run/lift_file.h"
#include "run/number_syntax.h"
#include "ui/read_edit_value.h"

namespace {

// The shortest text that reads back as v.
QString shortestText(double v) {
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code needs no check. to_chars writes no terminating zero, hence the explicit length
    // below.
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return QString::fromLatin1(text, static_cast<int>(end - text));
}

// These texts are also the keys compared with InputKey::group, so they stay untranslated here and
// pass through tr only for display. Changing one drops the fields of its group from the form.
const char* const groups[] = {QT_TRANSLATE_NOOP("ModelPanel", "valvola"), QT_TRANSLATE_NOOP("ModelPanel", "gas"),
                              QT_TRANSLATE_NOOP("ModelPanel", "condotto"), QT_TRANSLATE_NOOP("ModelPanel", "numerica")};

QTableWidget* pointTable(const QString& first, const QString& second, QWidget* parent) {
    auto* t = new QTableWidget(0, 2, parent);
    t->setHorizontalHeaderLabels({first, second});
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setDefaultSectionSize(22);
    t->setMinimumHeight(120);
    return t;
}

// The rows of a two-column table as points, each value divided by its
// factor into SI units; blank rows are skipped. InputError naming the table,
// its row and the text for a cell that is not a number.
std::vector<TablePoint> pointsOf(const QTableWidget& t, const QString& name, double firstToKey, double secondToKey) {
    std::vector<TablePoint> points;
    for (int r = 0; r < t.rowCount(); ++r) {
        QString cells[2];
        for (int c = 0; c < 2; ++c)
            if (const QTableWidgetItem* item = t.item(r, c)) cells[c] = item->text().trimmed();
        // A row is blank only when both cells are. With one cell filled, the empty text of the
        // other goes to parseNumber as well.
        if (cells[0].isEmpty() && cells[1].isEmpty()) continue;
        double values[2];
        for (int c = 0; c < 2; ++c) {
            const std::optional<double> v = parseNumber(cells[c].toStdString());
            if (!v)
                throw InputError(ModelPanel::tr("%1, riga %2: \"%3\" non è un numero valido (punto come separatore "
                                                "decimale). Il calcolo non è stato eseguito.")
                                     .arg(name)
                                     .arg(r + 1)
                                     .arg(cells[c])
                                     .toStdString());
            values[c] = *v;
        }
        // With a factor of 1000 a cell of 25 mm becomes 0.025 m; a factor of 1 keeps the value as
        // typed.
        points.push_back({values[0] / firstToKey, values[1] / secondToKey});
    }
    return points;
}

// The inverse of pointsOf: SI values are multiplied by the same factors that pointsOf divides by,
// so both calls for a table must pass the same pair.
void fillTable(QTableWidget& t, const std::vector<TablePoint>& points, double firstToKey, double secondToKey) {
    t.setRowCount(static_cast<int>(points.size()) + 1);  // and one blank row to type into
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const bool point = r < static_cast<int>(points.size());
            const double v = point ? points[r][c] * (c == 0 ? firstToKey : secondToKey) : 0.0;
            // Rounding to nine decimals removes the noise of the multiplication, so
            // 35.00000000000001 is shown as 35. The table owns the new item and deletes the one it
            // replaces.
            t.setItem(r, c, new QTableWidgetItem(point ? shortestText(std::round(v * 1e9) / 1e9) : QString()));
        }
}

// Buttons that add a row at the end and remove the selected one.
QWidget* rowButtons(QTableWidget* t, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(ModelPanel::tr("aggiungi riga"), box);
    auto* remove = new QPushButton(ModelPanel::tr("togli riga"), box);
    // A new row has no items yet; pointsOf reads such cells as empty, so an unused row does no
    // harm.
    QObject::connect(add, &QPushButton::clicked, t, [t] { t->insertRow(t->rowCount()); });
    QObject::connect(remove, &QPushButton::clicked, t, [t] {
        // currentRow is -1 when no cell is current, and the button then does nothing.
        if (t->currentRow() >= 0) t->removeRow(t->currentRow());
    });
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch(1);
    return box;
}

} // namespace

DuctPicture::DuctPicture(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(90);
    setObjectName("DuctPicture1");
}

// Points and markers must use the same unit, because both are scaled by the position of the last
// point. The panel passes mm.
void DuctPicture::setDuct(std::vector<TablePoint> points, std::vector<std::pair<double, QString>> markers) {
    points_ = std::move(points);
    markers_ = std::move(markers);
    update();
}

void DuctPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    if (points_.size() < 2) return;
    // The last point gives the length, so the points are expected in order along the duct,
    // starting at the valve.
    const double length = points_.back()[0];
    double widest = 0;
    for (const TablePoint& q : points_) widest = std::max(widest, q[1]);
    // Both are divisors below. The negated tests also turn away a NaN, which a plain comparison
    // with zero would let through.
    if (!(length > 0) || !(widest > 0)) return;
    // The margins leave room for the captions above and below and for the marker labels.
    const QRectF area = QRectF(rect()).adjusted(12, 22, -12, -22);
    const double sx = area.width() / length;
    // The diameters on a scale of their own: the widest fills the height.
    const double sy = area.height() / widest;
    const double cy = area.center().y();
    QPainterPath top, bottom;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Half the diameter goes to each side of the centre line. Two points at the same position
        // give a vertical edge, which draws a step in the duct.
        const QPointF up(area.left() + points_[i][0] * sx, cy - points_[i][1] * sy / 2);
        const QPointF down(up.x(), cy + points_[i][1] * sy / 2);
        if (i == 0) {
            top.moveTo(up);
            bottom.moveTo(down);
        } else {
            top.lineTo(up);
            bottom.lineTo(down);
        }
    }
    QPainterPath outline = top;
    // The lower edge is joined in reverse, from the open end back to the valve. In its own order
    // the joining line would run diagonally across the duct.
    outline.connectPath(bottom.toReversed());
    outline.closeSubpath();
    p.setPen(QPen(palette().text().color(), 1.5));
    p.setBrush(QColor(200, 215, 235));
    p.drawPath(outline);
    // The valve end and the open end.
    p.setPen(palette().text().color());
    p.drawText(QRectF(rect().left() + 2, rect().top() + 2, rect().width() - 4, 16), Qt::AlignLeft,
               ModelPanel::tr("valvola"));
    p.drawText(QRectF(rect().left() + 2, rect().top() + 2, rect().width() - 4, 16), Qt::AlignRight,
               ModelPanel::tr("estremo aperto"));
    // How much the diameters are exaggerated against the length. A drawing area of 400 by 100
    // pixels with a duct of 1000 mm and a widest diameter of 50 mm gives sx 0.4 and sy 2, so the
    // caption reads ×5.0.
    const double stretch = sy / sx;
    p.drawText(QRectF(rect().left() + 2, rect().bottom() - 18, rect().width() - 4, 16), Qt::AlignRight,
               ModelPanel::tr("diametri ×%1").arg(stretch, 0, 'f', stretch < 10 ? 1 : 0));
    p.setPen(QPen(QColor(200, 40, 40), 1.2));
    for (const auto& [x, label] : markers_) {
        // A marker beyond either end of the duct, or with a NaN position, is left out.
        if (!(x >= 0 && x <= length)) continue;
        const double px = area.left() + x * sx;
        p.drawLine(QPointF(px, area.top() - 4), QPointF(px, area.bottom() + 4));
        p.drawText(QPointF(px + 2, area.bottom() + 16), label);
    }
}

// Creates the groups in the order of the array above and, within each, the fields in the order of
// modelKeys. A key whose group is not in that array gets no field, so applyTo and show would pass
// it over.
ModelPanel::ModelPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("ModelPanel1");
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    outer->addWidget(scroll);

    const RunInputs defaults;
    for (const char* group : groups) {
        auto* box = new QGroupBox(tr(group), inner);
        auto* form = new QFormLayout(box);
        for (const InputKey& key : modelKeys) {
            if (std::string_view(key.group) != group) continue;
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QString::fromLatin1(key.key));
            const QString label = QString::fromStdString(inputLabel(key));
            edit->setAccessibleName(label);
            // Tests the first character of the unit: an empty unit adds no brackets to the label.
            const QString unit = *key.unit ? QStringLiteral(" [%1]").arg(QString::fromUtf8(key.unit)) : QString();
            edit->setPlaceholderText(key.zeroDefault ? tr("predefinito") : QString());
            edit->setToolTip(tr("%1 (chiave %2); predefinito %3")
                                 .arg(label, QString::fromLatin1(key.key),
                                      key.zeroDefault ? tr("dal modello") : shortestText(keyValue(defaults, key))));
            form->addRow(label + unit, edit);
            connect(edit, &QLineEdit::textChanged, this, [this] {
                // The callback is tested at each edit because it may not be set, as when
                // resetDefaults fills the fields at the end of this constructor.
                if (changed) changed();
            });
            // Keeps a pointer into modelKeys, which must therefore outlive the panel.
            fields_.push_back({&key, edit});
        }
        if (std::string_view(group) == "valvola") {
            lift_ = pointTable(tr("tempo [ms]"), tr("apertura [0..1]"), box);
            lift_->setObjectName("LiftTable1");
            form->addRow(tr("curva di alzata"), lift_);
            form->addRow(QString(), rowButtons(lift_, box));
            liftFile_ = new QLineEdit(box);
            liftFile_->setObjectName("LiftFile1");
            liftFile_->setToolTip(tr("file CSV della curva di alzata (tempo in ms, apertura da 0 a 1); se indicato "
                                     "prevale sulla tabella"));
            form->addRow(tr("file della curva di alzata"), liftFile_);
        }
        if (std::string_view(group) == "condotto") {
            shape_ = pointTable(tr("posizione [mm]"), tr("diametro [mm]"), box);
            shape_->setObjectName("ShapeTable1");
            shape_->setToolTip(tr("forma del condotto: posizioni dalla valvola (da 0 alla lunghezza) e diametri; "
                                  "due punti alla stessa posizione fanno un gradino; vuota: un solo diametro"));
            form->addRow(tr("forma del condotto"), shape_);
            form->addRow(QString(), rowButtons(shape_, box));
            connect(shape_, &QTableWidget::itemChanged, this, [this] {
                updatePicture();
                if (changed) changed();
            });
            picture_ = new DuctPicture(box);
            form->addRow(picture_);
        }
        column->addWidget(box);
    }
    auto* reset = new QPushButton(tr("valori predefiniti"), inner);
    reset->setObjectName("ModelDefaults1");
    connect(reset, &QPushButton::clicked, this, &ModelPanel::resetDefaults);
    column->addWidget(reset);
    column->addStretch(1);
    // Must come last: show writes to the fields, both tables and the file field, which all have to
    // exist by then.
    resetDefaults();
}

// Finds a field by its key in modelKeys; an unknown key gives nullptr, which callers have to
// check.
QLineEdit* ModelPanel::field(const char* key) const {
    for (const auto& [k, edit] : fields_)
        if (std::string_view(k->key) == key) return edit;
    return nullptr;
}

// Writes the form into inputs step by step. A table cell that is not a number throws InputError
// after the fields have been stored, so the caller must not run with inputs that were left half
// updated.
void ModelPanel::applyTo(RunInputs& inputs) const {
    for (const auto& [key, edit] : fields_) setInputValue(inputs, *key, readEditValue(*edit));
    // The form has no editor for these two tables. They are kept from the last show and handed
    // back only while the single value is 0; any other value takes their place.
    inputs.model.cdInTable = inputs.model.cdIn == 0.0 ? cdInTable_ : std::vector<TablePoint>{};
    inputs.model.cdOutTable = inputs.model.cdOut == 0.0 ? cdOutTable_ : std::vector<TablePoint>{};
    inputs.model.shape = pointsOf(*shape_, tr("forma del condotto"), 1000.0, 1000.0);
    const QString file = liftFile_->text().trimmed();
    inputs.model.valve.liftFile = file.toStdString();
    // A named file wins over the table, which is then not read at all, so a bad cell in it raises
    // no error. Only the time is converted; the opening has the factor 1.
    inputs.model.valve.lift = file.isEmpty() ? pointsOf(*lift_, tr("curva di alzata"), 1000.0, 1.0)
                                             : readLiftFile(file.toStdString());
}

void ModelPanel::show(const RunInputs& inputs) {
    for (const auto& [key, edit] : fields_) {
        const double v = keyValue(inputs, *key);
        // For a key with zeroDefault a 0 stands for the model's own value, so the field is left
        // blank and its placeholder shows.
        edit->setText(key->zeroDefault && v == 0.0 ? QString() : shortestText(v));
    }
    cdInTable_ = inputs.model.cdInTable;
    cdOutTable_ = inputs.model.cdOutTable;
    // The placeholder tells whether a blank field stands for the model's default or for a table
    // kept from the inputs.
    for (const auto& [key, table] : {std::pair{"cd_in", &cdInTable_}, std::pair{"cd_out", &cdOutTable_}})
        if (QLineEdit* edit = field(key))
            edit->setPlaceholderText(table->empty() ? tr("predefinito") : tr("tabella dall'insieme di ingressi"));
    // fillTable sets the cells one by one, and each would otherwise redraw the duct from a
    // half-filled table and call changed. The block lasts to the end of the method, so the drawing
    // is refreshed by hand below.
    const QSignalBlocker block(shape_);
    fillTable(*shape_, inputs.model.shape, 1000.0, 1000.0);
    // When a lift file is named the table gets no points, just the blank row, so the form does not
    // show a curve that applyTo would ignore.
    fillTable(*lift_, inputs.model.valve.liftFile.empty() ? inputs.model.valve.lift : std::vector<TablePoint>{},
              1000.0, 1.0);
    liftFile_->setText(QString::fromStdString(inputs.model.valve.liftFile));
    updatePicture();
}

// Goes through show, so the tables kept for cdIn and cdOut are replaced as well.
void ModelPanel::resetDefaults() { show(RunInputs{}); }

// Length and diameter serve the drawing only, as the plain duct used when the shape table has
// fewer than two points. They are kept because later edits of the table may need them again.
void ModelPanel::setDuct(double lengthMm, double diameterMm, std::vector<std::pair<double, QString>> markers) {
    lengthMm_ = lengthMm;
    diameterMm_ = diameterMm;
    markers_ = std::move(markers);
    updatePicture();
}

void ModelPanel::updatePicture() {
    if (!picture_) return;
    std::vector<TablePoint> points;
    try {
        // Factors of 1 keep the values in mm, the unit of the markers and of the plain duct. The
        // name is empty because the message of a failure is dropped here; applyTo reports it.
        points = pointsOf(*shape_, QString(), 1.0, 1.0);
    } catch (const InputError&) {
        points.clear();  // a cell being typed: the plain duct meanwhile
    }
    // A single point has no length to draw, so a straight duct takes its place: the same diameter
    // at 0 and at lengthMm_.
    if (points.size() < 2) points = {{0.0, diameterMm_}, {lengthMm_, diameterMm_}};
    // The points are built anew each time and can be moved, while markers_ is passed as a copy
    // since the next redraw needs it.
    picture_->setDuct(std::move(points), markers_);
}
