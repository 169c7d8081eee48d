/*
 * Splits a cycle's recorded capacitances into forward and reverse branches, smoothing along the
 * whole cycle as the graph does, and picks which cycle the analysis follows.
 */
#include "analysis/branches.h"

#include "graph/curve_plot.h"
#include "graph/smoothing.h"

CycleBranches splitCycle(const MeasurementState& m, int cycle, double dampingFactor) {
    CycleBranches b;
    const int columns = recordedColumns(m, cycle);
    if (columns == 0)
        return b;
    const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(cycle)];
    // Points 0 .. turn form the forward branch: with 40 points per cycle, turn is 20 and reverse
    // starts at point 21.
    const int turn = m.pointsPerCycle / 2;
    b.reverse.firstPoint = turn + 1;
    const double complement = 1 - dampingFactor;
    double smoothed = 0;
    for (int k = 0; k < columns; ++k) {
        const double value = row[static_cast<size_t>(k)];
        // The smoothing carries across the turn, so reverse starts from forward's last smoothed
        // value.
        smoothed = k == 0 ? value : smoothStep(smoothed, value, dampingFactor, complement);
        Branch& branch = k <= turn ? b.forward : b.reverse;
        branch.potentials.push_back(m.sweepPotentials[static_cast<size_t>(k)]);
        branch.capacitances.push_back(smoothed);
    }
    return b;
}

int analysedCycle(const MeasurementState& m, int curveSelection, int selectedCycle) {
    if (curveSelection == static_cast<int>(CurveSelection::SelectedCycle))
        return selectedCycle;
    // The cycle being measured, or the last complete one before a run begins
    // its first point of the next.
    int c = m.cycleIndex;
    while (c > 1 && recordedColumns(m, c) == 0)
        --c;
    return c;
}
