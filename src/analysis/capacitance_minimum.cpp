/*
 * Finds the lowest finite capacitance of a branch and, away from the ends, replaces it with the
 * vertex of a local parabola from parabolaVertex.
 */
#include "analysis/capacitance_minimum.h"

#include "analysis/local_fit.h"

#include <cmath>

std::optional<CapacitanceMinimum> findMinimum(const std::vector<double>& potentials,
                                              const std::vector<double>& capacitances,
                                              int halfWidth) {
    const int n = static_cast<int>(std::min(potentials.size(), capacitances.size()));
    int lowest = -1;
    for (int i = 0; i < n; ++i) {
        const double c = capacitances[static_cast<size_t>(i)];
        if (std::isfinite(c) && (lowest < 0 || c < capacitances[static_cast<size_t>(lowest)]))
            lowest = i;
    }
    if (lowest < 0)
        return std::nullopt;
    CapacitanceMinimum m;
    m.index = lowest;
    m.potential = potentials[static_cast<size_t>(lowest)];
    m.capacitance = capacitances[static_cast<size_t>(lowest)];
    // With halfWidth 5 and 30 points, only indices 5 .. 24 get a parabola; the others keep the raw
    // point.
    m.atEdge = lowest < halfWidth || lowest > n - 1 - halfWidth;
    if (!m.atEdge) {
        // If the parabola fails, the raw point stays while atEdge remains false.
        if (const auto v = parabolaVertex(potentials, capacitances, lowest, halfWidth, true)) {
            m.potential = v->potential;
            m.capacitance = v->value;
        }
    }
    return m;
}
