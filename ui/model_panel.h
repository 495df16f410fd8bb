// The "modello" dock: the model's constants of a run, grouped as a designer
// thinks of them (valve, gas, duct, numerics), each field with its unit and
// its default, a button back to the defaults, the duct's shape as a table of
// positions and diameters beside a picture of the duct (its outline, the
// sensors and probes on it), and the valve's lift curve as a table. The
// window's six inputs stay in their own fields; this panel fills
// RunInputs::model.
#pragma once

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <vector>

#include "run/run_inputs.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// The duct drawn from its shape: its outline over its length, the diameter
// scale stretched so that it shows (the stretch written beside it), and a
// mark at each sensor and probe.
class DuctPicture : public QWidget {
public:
    explicit DuctPicture(QWidget* parent = nullptr);
    // points (x [mm], d [mm]) from the valve end; markers as (x [mm], label).
    void setDuct(std::vector<TablePoint> points, std::vector<std::pair<double, QString>> markers);
    QSize sizeHint() const override { return {360, 110}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<TablePoint> points_;
    std::vector<std::pair<double, QString>> markers_;
    // The discharge coefficients' tables of the inputs shown (an input
    // set's): kept for the run and the set saved while their field is left
    // empty; a number typed there replaces them.
    std::vector<TablePoint> cdInTable_, cdOutTable_;
};

class ModelPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ModelPanel)

public:
    explicit ModelPanel(QWidget* parent = nullptr);

    // The fields into inputs.model; InputError naming the field for text
    // that is not a number (the ranges are checkInputs's).
    void applyTo(RunInputs& inputs) const;
    // inputs.model into the fields.
    void show(const RunInputs& inputs);
    // Every field back to the default model.
    void resetDefaults();
    // The picture: the window's length and diameter (used without a shape
    // table), and the sensors and probes to mark.
    void setDuct(double lengthMm, double diameterMm, std::vector<std::pair<double, QString>> markers);

    QLineEdit* field(const char* key) const;
    QTableWidget* shapeTable() const { return shape_; }
    QTableWidget* liftTable() const { return lift_; }
    const std::vector<std::pair<double, QString>>& ductMarkers() const { return markers_; }

    std::function<void()> changed;  // a field or table edited

private:
    void updatePicture();

    std::vector<std::pair<const InputKey*, QLineEdit*>> fields_;
    QTableWidget* shape_ = nullptr;
    QTableWidget* lift_ = nullptr;
    QLineEdit* liftFile_ = nullptr;
    DuctPicture* picture_ = nullptr;
    double lengthMm_ = 5000, diameterMm_ = 25;
    std::vector<std::pair<double, QString>> markers_;
    // The discharge coefficients' tables of the inputs shown (an input
    // set's): kept for the run and the set saved while their field is left
    // empty; a number typed there replaces them.
    std::vector<TablePoint> cdInTable_, cdOutTable_;
};
