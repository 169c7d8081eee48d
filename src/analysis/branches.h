#pragma once

#include "measurement/measurement_state.h"

#include <vector>

// One branch of a cycle: its potentials (V) and capacitances (F) in the
// order they were measured, and the number of its first point in the cycle.
struct Branch {
    std::vector<double> potentials;
    std::vector<double> capacitances;
    int firstPoint = 0;

    int size() const { return static_cast<int>(potentials.size()); }
    bool operator==(const Branch&) const = default;
};

// The two branches of a cycle: forward holds points 0 .. pointsPerCycle / 2,
// reverse the rest. Only recorded points are taken, so a cycle being
// measured gives what it holds so far.
struct CycleBranches {
    Branch forward;
    Branch reverse;
    bool operator==(const CycleBranches&) const = default;
};

// The branches of cycle `cycle` as the graph shows them: smoothed along the
// cycle from its first point by the graph's first-order smoother with
// weight `dampingFactor` (0: the raw points). A cycle outside the table
// gives two empty branches.
CycleBranches splitCycle(const MeasurementState& m, int cycle, double dampingFactor);

// The cycle the analysis follows: the selected cycle when the graph shows
// one, otherwise the last cycle holding points.
int analysedCycle(const MeasurementState& m, int curveSelection, int selectedCycle);
