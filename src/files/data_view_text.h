#pragma once

#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns the data view shows, in their order.
struct DataViewColumns {
    bool pointNumber = true;
    bool cycleNumber = true;
    bool time = true;
    bool potential = true;
    bool capacitance = true;
};

// "Point\tCycle\tTime [s]\tE [V]\tC [pF]" for all columns; each column but
// the capacitance is followed by a TAB.
QString dataViewHeader(const DataViewColumns& columns, const QString& unitText);

// The decimals that keep values `step` apart distinct in fixed notation: 3,
// or more where one unit of the third decimal is more than the step (4 for
// 0.5 mV in volts, 5 for 0.05 mV), at most 9.
int distinctDecimals(double step);

// The data view's table: one line per recorded point, TAB-separated: the
// running point number in a field of 5, the cycle, the nominal time (s) and
// the potential (V), each with the decimals that keep one point period or
// one step of the sweep program apart (distinctDecimals), and the
// capacitance smoothed as
// the graph smooths it, in the display unit with capDecimals + 1 decimals,
// never fewer than resolve 1 pF (fileCapacitanceDecimals: the table is also
// the view's file). With nothing recorded the table is the one line
// "No data".
//
// A line is written only when it is asked for, so a table of any size costs
// no more than the measurement's own cycle count and a running value every
// few thousand rows. The table notes how far the data reach when it is made
// and reads the cells themselves from the measurement, whose recorded points
// never change: it stays what it was while a run stores further points.
// Rebuild it when the measurement is replaced.
class DataViewTable {
public:
    DataViewTable() = default; // "No data"
    DataViewTable(const DataViewColumns& columns, const MeasurementState& m,
                  const GraphScale& scale, double unitFactor);

    // Recorded points listed; 0 when the table is "No data".
    qsizetype rowCount() const { return rows_; }
    // Lines the table shows: a row each, or the one line "No data".
    qsizetype lineCount() const { return rows_ > 0 ? rows_ : 1; }

    // Line `index` (0 .. lineCount() - 1) without a line end. Lines asked for
    // in order, as a screen shows them, cost one row each.
    QString line(qsizetype index) const;

    // Appends lines first .. first + count - 1, each followed by `lineEnd`.
    void appendLines(std::string& out, qsizetype first, qsizetype count,
                     std::string_view lineEnd) const;

private:
    // A row and where it lies: the table row (cycle) and column (point) of
    // its cell, and the smoothed value before it.
    struct Position {
        qsizetype row = 0;
        int cycle = 1;
        int point = 0;
        double running = 0;
    };

    Position positionOf(qsizetype row) const;
    // Writes the line of `at` and moves it on to the next row.
    void appendRow(std::string& out, Position& at) const;
    void advance(Position& at) const;
    double cell(const Position& at) const;

    const MeasurementState* m_ = nullptr;
    DataViewColumns columns_;
    double dampingFactor_ = 0;
    double dampingComplement_ = 1;
    double unitFactor_ = 1;
    int capDecimals_ = 0;
    int timeDecimals_ = 3;
    int potentialDecimals_ = 3;
    double pointPeriod_ = 0;
    qsizetype rows_ = 0;
    // The first row of each cycle 1 .. n, then the row count.
    std::vector<qsizetype> cycleStarts_;
    // The smoothed value before every kCheckpointRows-th row.
    std::vector<double> checkpoints_;
    // Where the line after the last one written by line() lies.
    mutable std::optional<Position> next_;
};

// Called between pieces of a long job with the lines done and the lines in
// all; false stops the job.
using DataViewProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Lines first .. first + count - 1 joined by "\n", no line end after the
// last: the whole table is the text the window lists and copies. None when
// `progress` stopped the job.
std::optional<QString> dataViewText(const DataViewTable& table, qsizetype first, qsizetype count,
                                    const DataViewProgress& progress = {});
inline std::optional<QString> dataViewText(const DataViewTable& table,
                                           const DataViewProgress& progress = {}) {
    return dataViewText(table, 0, table.lineCount(), progress);
}

// The text file of the view: the header line, then every line of the table,
// each ending with CR LF. None when `progress` stopped the job.
std::optional<QByteArray> dataViewFileBytes(const QString& header, const DataViewTable& table,
                                            const DataViewProgress& progress = {});
