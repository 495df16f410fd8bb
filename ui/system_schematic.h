// The schematic of a system of ducts: each duct a bar to scale (its length
// along x, its thickness from its diameter, both to scales common to all
// ducts), each end drawn by its kind (open: a mouth widening outward;
// closed: a wall; valve: a valve symbol with its plenum as a box; reservoir:
// a box; anechoic: a fading end; junction: a dot joining its ports), the
// names of the ducts, plenums and junctions, and marks for sensors and
// probes on their ducts. A click on a duct chooses it.
//
// The layout is layered: the first duct starts at x = 0 on the first row;
// walking through the junctions, a duct whose left end meets a placed
// duct's right end starts where that one ends (the first on the same row,
// the others on new rows beneath: branches stacked), a duct whose right end
// meets a placed left end ends there. Ducts joined to nothing placed start
// at x = 0 on a row of their own.
#pragma once

#include "run/run_inputs.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// The single duct of the six inputs as a system: the duct "condotto", its
// left end a valve to the plenum "plenum" of the inputs' volume and
// pressure, its right end open to the ambient, and the two sensors (those
// of a finite position).
SystemInput singleDuctSystem(const RunInputs& inputs);

struct SchematicBar {
    int duct = 0;      // index in the system's ducts
    QRectF rect;       // [px]
    QString name;
};

struct SchematicEnd {
    EndRef end;
    EndKind kind = EndKind::open;
    QPointF at;        // the duct's end, on the bar's axis [px]
    QRectF symbol;     // where the end's symbol is drawn [px]
    QRectF box;        // the plenum's or reservoir's box; empty for other kinds [px]
    QString label;     // the plenum's name of a valve end; empty otherwise
};

struct SchematicJunction {
    QString name;
    QPointF at;                 // the dot [px]
    std::vector<QPointF> ports; // the duct ends it joins [px]
};

// A sensor or probe at x [mm] from a duct's left end.
struct SchematicMark {
    int duct = 0;
    double xMm = 0;
    QString label;
    QColor color;
};

struct SchematicLayout {
    std::vector<SchematicBar> bars;  // in the order of the system's ducts
    std::vector<SchematicEnd> ends;  // two a duct: left, right
    std::vector<SchematicJunction> junctions;
    double pxPerMm = 0;              // the length scale, common to every duct
};

// The layout of system in a widget of the given size [px].
SchematicLayout layoutSchematic(const SystemInput& system, QSizeF size);

class SystemSchematic : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SystemSchematic)

public:
    explicit SystemSchematic(QWidget* parent = nullptr);

    void setSystem(const SystemInput& system);
    const SystemInput& system() const { return system_; }
    void setMarks(std::vector<SchematicMark> marks);
    const std::vector<SchematicMark>& marks() const { return marks_; }

    // The duct drawn as chosen (-1: none); choosing does not call ductChosen.
    void setChosen(int duct);
    int chosen() const { return chosen_; }
    // The duct whose bar (with a few pixels of reach) lies under p; -1 for none.
    int ductAt(QPointF p) const;

    // The layout at the widget's present size (also when hidden: a hidden
    // widget learns of a resize only when shown).
    const SchematicLayout& layout() const;
    std::function<void(int duct)> ductChosen;  // after a click on a duct

    static QColor barColor();
    static QColor chosenColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {480, 200}; }

private:
    void relayout();

    SystemInput system_;
    std::vector<SchematicMark> marks_;
    mutable SchematicLayout layout_;
    mutable QSize layoutSize_;  // the size layout_ was made for
    mutable bool layoutStale_ = true;
    int chosen_ = -1;
};
