#pragma once

#include <vector>

// The decimal grid of an axis from `axisMin` to `axisMax` (either order):
// a step of 1, 2 or 5 times a power of ten giving 10 to 25 steps over the
// span, lines at the whole multiples of the step.
struct GridStep {
    bool valid = false; // false for an empty or non-finite span: no grid
    double step = 0;    // negative when the axis runs backwards
    double first = 0;   // index of the multiple nearest axisMin
    double last = 0;    // index of the multiple nearest axisMax
};
GridStep gridStep(double axisMin, double axisMax);

// The decimals that write every multiple of `step` exactly (0 for 10, 1 for
// 0.5, 2 for 0.05), at most 15.
int stepDecimals(double step);

struct GridLine {
    int offset;   // pixels from the axisMin edge: Nearest((i * step - axisMin) * scale)
    bool solid;   // the line of the value 0
    double index; // i: the line lies at the value i * step
    double step;
};

// The lines of the multiples first .. last (last only with `includeLast`)
// whose offset lies within 0 .. extent, the only ones that can touch a plot
// area `extent` pixels long; `scale` is pixels per axis unit. Bounded however
// large the limits are against the step.
std::vector<GridLine> gridLines(double axisMin, double axisMax, double scale, int extent,
                                bool includeLast);
