#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

// The one measurement the program holds: sweep values and program, the table
// of averaged capacitances (farads), how far the data reach, the point being
// measured and the document flags. The live one is held and changed by
// `Measurement`; this plain value is what reading code takes.
struct MeasurementState {
    // Sweep parameters (V/s, V, s) and program.
    double sweepSpeed = 0;
    double potentialStep = 0;
    double pointPeriod = 0;
    int cycleCount = 0;
    int pointsPerCycle = 0;
    std::vector<double> sweepPotentials;
    // How long the meter held the first potential before the data were
    // measured (s; 0: no quiet time).
    double quietTime = 0;

    // Data: row r is cycle r (row 0 holds no data), column k the potential
    // sweepPotentials[k].
    std::vector<std::vector<double>> capacitanceTable;
    int cycleIndex = 0;
    int pointIndex = 0;

    // The point being measured.
    double readingSum = 0;
    std::int64_t readingCount = 0; // 64 bits: no point period can overflow it
    bool measuring = false;

    // Document state.
    bool dataSaved = false;
    bool newData = false;
    QString startTimeText;
};

// The longest quiet time a run may begin with, in seconds.
inline constexpr double kMaxQuietTimeSeconds = 3600;

// What a capacitance table of `rows` rows of `columns` cells takes in memory:
// the cells, and for every row its own vector and the heap block's
// bookkeeping, which outweigh the cells in a table of many short rows.
inline constexpr double kTableRowOverheadBytes = sizeof(std::vector<double>) + 16;
constexpr double capacitanceTableBytes(long long rows, long long columns) {
    return static_cast<double>(rows) *
           (kTableRowOverheadBytes + static_cast<double>(columns) * sizeof(double));
}

// The most memory a capacitance table may take: room for a table of
// 100,000,000 cells in rows of 20 cells or more.
inline constexpr double kMaxTableBytes = 1e9;

// Recorded points: every column of rows 1 .. cycleIndex - 1 and columns
// 0 .. pointIndex - 1 of row cycleIndex. Every other cell holds no measured
// value (the final point of a run that ended by itself, the rest of the row
// being measured, rows not reached, row 0), and nothing may use it: whatever
// saves, draws, lists, exports, fits or prints the data takes exactly these
// cells. Never outside the table, whatever the indices say.

// The recorded points of row r are its columns 0 .. recordedColumns - 1;
// 0 for a row that holds none.
inline int recordedColumns(const MeasurementState& s, int r) {
    const int lastRow =
        std::min<int>(s.cycleIndex, static_cast<int>(s.capacitanceTable.size()) - 1);
    if (r < 1 || r > lastRow)
        return 0;
    int columns = std::min<int>(static_cast<int>(s.capacitanceTable[static_cast<size_t>(r)].size()),
                                s.pointsPerCycle + 1);
    if (r == s.cycleIndex)
        columns = std::min(columns, s.pointIndex);
    columns = std::min<int>(columns, static_cast<int>(s.sweepPotentials.size()));
    return std::max(columns, 0);
}

inline bool isRecordedPoint(const MeasurementState& s, int r, int k) {
    return k >= 0 && k < recordedColumns(s, r);
}

// Walks the recorded points row by row, by rising column.
template <class Visit> void forEachRecordedPoint(const MeasurementState& s, Visit&& visit) {
    const int lastRow =
        std::min<int>(s.cycleIndex, static_cast<int>(s.capacitanceTable.size()) - 1);
    for (int r = 1; r <= lastRow; ++r) {
        const std::vector<double>& row = s.capacitanceTable[static_cast<size_t>(r)];
        const int columns = recordedColumns(s, r);
        for (int k = 0; k < columns; ++k)
            visit(r, k, row[static_cast<size_t>(k)]);
    }
}

inline bool hasRecordedPoints(const MeasurementState& s) {
    bool any = false;
    if (s.cycleIndex > 1 || (s.cycleIndex == 1 && s.pointIndex > 0)) {
        forEachRecordedPoint(s, [&](int, int, double) { any = true; });
    }
    return any;
}

// How many recorded points there are in a table laid out for a run (rows of
// pointsPerCycle + 1 cells): the recorded point (r, k) is number
// (r - 1) * (pointsPerCycle + 1) + k of forEachRecordedPoint's walk.
inline int recordedPointCount(const MeasurementState& s) {
    const int lastRow =
        std::min<int>(s.cycleIndex, static_cast<int>(s.capacitanceTable.size()) - 1);
    if (lastRow < 1)
        return 0;
    return (lastRow - 1) * (s.pointsPerCycle + 1) + recordedColumns(s, lastRow);
}
