#include "graph/grid.h"

#include "core/nearest.h"

#include <cmath>

GridStep gridStep(double axisMin, double axisMax) {
    GridStep g;
    double span = std::fabs(axisMax - axisMin);
    if (!(span > 0) || !std::isfinite(span))
        return g;
    double s = 1;
    while (span < 10) {
        span = span * 10;
        s = s * 10;
    }
    while (span >= 100) {
        span = span / 10;
        s = s / 10;
    }
    double step = 1 / s;
    if (span >= 20)
        step = 2 / s;
    if (span >= 50)
        step = 5 / s;
    if (axisMin > axisMax)
        step = -step;
    // A span near the ends of the double range leaves no usable step.
    if (step == 0 || !std::isfinite(step))
        return g;
    g.first = std::nearbyint(axisMin / step);
    g.last = std::nearbyint(axisMax / step);
    if (!std::isfinite(g.first) || !std::isfinite(g.last))
        return g;
    g.valid = true;
    g.step = step;
    return g;
}

int stepDecimals(double step) {
    step = std::fabs(step);
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    double scaled = step;
    for (int d = 0; d < 15; ++d) {
        if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-6 * scaled)
            return d;
        scaled *= 10;
    }
    return 15;
}

std::vector<GridLine> gridLines(double axisMin, double axisMax, double scale, int extent,
                                bool includeLast) {
    std::vector<GridLine> lines;
    const GridStep g = gridStep(axisMin, axisMax);
    if (!g.valid)
        return lines;
    // The indices are whole numbers held as doubles, so that limits far
    // beyond the int range against the step still count correctly; the span
    // holds at most about 25 steps, the cap only guards against rounding.
    const double count = g.last - g.first + (includeLast ? 1 : 0);
    const int n = count > 0 ? static_cast<int>(std::fmin(count, 1000)) : 0;
    for (int j = 0; j < n; ++j) {
        const double i = g.first + j;
        const int offset = nearest((i * g.step - axisMin) * scale);
        if (offset < 0 || offset > extent)
            continue;
        lines.push_back(GridLine{offset, i == 0, i, g.step});
    }
    return lines;
}
