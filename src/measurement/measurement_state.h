#pragma once

#include <QString>
#include <algorithm>
#include <vector>

// The one measurement the program holds: sweep values and program, the table
// of averaged capacitances (farads), how far the data reach, the point being
// measured and the document flags. Owned by the main window.
struct MeasurementState {
    // Sweep parameters (V/s, V, s) and program.
    double SweepSpeed = 0;
    double PotentialStep = 0;
    double PointPeriod = 0;
    int CycleCount = 0;
    int PointsPerCycle = 0;
    std::vector<double> SweepPotentials;

    // Data: row r is cycle r (row 0 holds no data), column k the potential
    // SweepPotentials[k].
    std::vector<std::vector<double>> CapacitanceTable;
    int CycleIndex = 0;
    int PointIndex = 0;

    // The point being measured.
    double ReadingSum = 0;
    int ReadingCount = 0;
    int Measuring = 0;

    // Document state.
    bool DataSaved = false;
    bool NewData = false;
    QString StartTimeText;
};

// Recorded points: every column of rows 1 .. CycleIndex - 1 and columns
// 0 .. PointIndex - 1 of row CycleIndex. Whatever saves, draws, lists, exports
// or prints the data walks exactly these cells, row by row, by rising column.
// The walk never reads outside the table, whatever the indices say.
template <class Visit>
void forEachRecordedPoint(const MeasurementState& s, Visit&& visit) {
    const int lastRow = std::min<int>(s.CycleIndex, static_cast<int>(s.CapacitanceTable.size()) - 1);
    for (int r = 1; r <= lastRow; ++r) {
        const std::vector<double>& row = s.CapacitanceTable[static_cast<size_t>(r)];
        int columns = std::min<int>(static_cast<int>(row.size()), s.PointsPerCycle + 1);
        if (r == s.CycleIndex)
            columns = std::min(columns, s.PointIndex);
        columns = std::min<int>(columns, static_cast<int>(s.SweepPotentials.size()));
        for (int k = 0; k < columns; ++k)
            visit(r, k, row[static_cast<size_t>(k)]);
    }
}

inline bool hasRecordedPoints(const MeasurementState& s) {
    bool any = false;
    if (s.CycleIndex > 1 || (s.CycleIndex == 1 && s.PointIndex > 0)) {
        forEachRecordedPoint(s, [&](int, int, double) { any = true; });
    }
    return any;
}
