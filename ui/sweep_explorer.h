// The dock "esplora variazione": a sweep's table (condotto-sweep
// --riepilogo, or condotto.sweep's frame saved as CSV) as points, any column
// against any other, coloured by a third; hovering a point reads out its
// case, a click opens the case's saved result (--salva: caso_00012.cnd in
// the results folder) or, with none, puts its inputs in the window's fields
// and runs it.
#pragma once

#include "sweep/sweep_table.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QScatterSeries;
class QValueAxis;

class SweepExplorer : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SweepExplorer)

public:
    explicit SweepExplorer(QWidget* parent = nullptr);

    // Reads the table; the results folder becomes the table's own folder,
    // or the one folder beside it that holds the cases' results. Errors as
    // exceptions (the table shown stays).
    void openTable(const QString& path);
    void setResultsFolder(const QString& folder);
    const SweepTable& table() const { return table_; }
    QString resultsFolder() const { return folder_; }

    // The row of the point at index i of the scatter: read out, or chosen.
    void hoverRow(int row);
    void chooseRow(int row);
    // The rows drawn, in the scatter's order (rows whose two values are numbers).
    const std::vector<int>& shownRows() const { return shownRows_; }

    // What a click does: a saved result opened, or a case run.
    std::function<void(const QString& path)> openResult;
    std::function<void(const RunInputs& inputs)> runCase;
    std::function<void(const QString& message)> showError;

    QPushButton* openButton;
    QPushButton* folderButton;
    QComboBox* xBox;
    QComboBox* yBox;
    QComboBox* colourBox;
    QChartView* view;
    QLabel* fileLabel;
    QLabel* readOut;

private:
    void refresh();
    QString rowText(int row) const;

    SweepTable table_;
    QString folder_;
    std::vector<int> shownRows_;
    QChart* chart_;
    QScatterSeries* points_;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
};
