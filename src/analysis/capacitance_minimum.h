#pragma once

#include <optional>
#include <vector>

// How many steps either side of the lowest point the parabola takes, unless
// set otherwise.
inline constexpr int kDefaultHalfWidth = 5;

// The capacitance minimum of a branch. In a dilute symmetric electrolyte its
// potential estimates the potential of zero charge.
struct CapacitanceMinimum {
    double potential = 0;   // V
    double capacitance = 0; // F
    // The lowest point lies within the half width of either end of the
    // sweep: no parabola, the point itself.
    bool atEdge = false;
    int index = 0; // of the lowest point
};

// The lowest point of (potentials, capacitances), refined by the
// least-squares parabola through the points within `halfWidth` steps of it.
// None for a branch without a finite point.
std::optional<CapacitanceMinimum> findMinimum(const std::vector<double>& potentials,
                                              const std::vector<double>& capacitances,
                                              int halfWidth = kDefaultHalfWidth);
