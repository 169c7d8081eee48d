#pragma once

#include <optional>
#include <vector>

// A point found by a fit: potential (V) and value.
struct FitPoint {
    double potential = 0;
    double value = 0;
};

// The extremum of the least-squares parabola through points
// center - halfWidth .. center + halfWidth of (x, y): a minimum when
// `minimum`, else a maximum. None when the window does not lie within the
// curve, the parabola opens the wrong way or its vertex lies outside the
// window (the point itself is then the best estimate).
std::optional<FitPoint> parabolaVertex(const std::vector<double>& x, const std::vector<double>& y,
                                       int center, int halfWidth, bool minimum);

// A straight line fitted by least squares: y = intercept + slope * x.
struct LineFit {
    double slope = 0;
    double intercept = 0;
    double r2 = 0; // 0 when x or y does not vary
    int points = 0;
};

// The line through points first .. last (inclusive) of (x, y); fewer than
// two points or x that does not vary give none.
std::optional<LineFit> fitLine(const std::vector<double>& x, const std::vector<double>& y,
                               int first, int last);
