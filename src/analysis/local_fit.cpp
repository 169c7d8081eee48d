/*
 * Least-squares helpers: a parabola around one point that refines a local extremum, and a straight
 * line over an index range. Each returns none when the data give no usable answer.
 */
#include "analysis/local_fit.h"

#include <cmath>

std::optional<FitPoint> parabolaVertex(const std::vector<double>& x, const std::vector<double>& y,
                                       int center, int halfWidth, bool minimum) {
    const int n = static_cast<int>(x.size());
    const int first = center - halfWidth;
    const int last = center + halfWidth;
    // The whole window of 2·halfWidth + 1 points must lie inside the curve; it is not shrunk near
    // the ends.
    if (halfWidth < 1 || first < 0 || last >= n)
        return std::nullopt;
    // Local coordinates around the centre, in units of the window's half
    // span, keep the normal equations well conditioned for any step.
    const double x0 = x[static_cast<size_t>(center)];
    const double y0 = y[static_cast<size_t>(center)];
    const double span = std::max(std::fabs(x[static_cast<size_t>(last)] - x0),
                                 std::fabs(x[static_cast<size_t>(first)] - x0));
    // A zero or NaN span, where all the x values equal x0, leaves nothing to scale by.
    if (!(span > 0))
        return std::nullopt;
    // The s sums hold powers u⁰ .. u⁴ and the t sums hold v times u⁰ .. u²: the entries of the
    // normal equations.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
    for (int i = first; i <= last; ++i) {
        const double u = (x[static_cast<size_t>(i)] - x0) / span;
        const double v = y[static_cast<size_t>(i)] - y0;
        const double u2 = u * u;
        s0 += 1;
        s1 += u;
        s2 += u2;
        s3 += u2 * u;
        s4 += u2 * u2;
        t0 += v;
        t1 += v * u;
        t2 += v * u2;
    }
    // v = a + b u + c u^2 by Cramer's rule on the 3x3 normal equations.
    const double det =
        s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
    if (!(std::fabs(det) > 0))
        return std::nullopt;
    const double a =
        (t0 * (s2 * s4 - s3 * s3) - s1 * (t1 * s4 - s3 * t2) + s2 * (t1 * s3 - s2 * t2)) / det;
    const double b =
        (s0 * (t1 * s4 - t2 * s3) - t0 * (s1 * s4 - s3 * s2) + s2 * (s1 * t2 - t1 * s2)) / det;
    const double c =
        (s0 * (s2 * t2 - s3 * t1) - s1 * (s1 * t2 - s3 * t0) + t0 * (s1 * s3 - s2 * s2)) / det;
    // The curvature must match the extremum asked for; a NaN c fails both tests.
    if (minimum ? !(c > 0) : !(c < 0))
        return std::nullopt;
    // The vertex in scaled units. |u| > 1 lies beyond the window's farther end, so b = 3 and c = 1
    // give u = −1.5 and no result.
    const double u = -b / (2 * c);
    if (!(std::fabs(u) <= 1))
        return std::nullopt;
    // Converts back to the original units: the potential is x0 + u·span, and the value is y0 plus
    // the parabola at u.
    return FitPoint{x0 + u * span, y0 + a + b * u + c * u * u};
}

std::optional<LineFit> fitLine(const std::vector<double>& x, const std::vector<double>& y,
                               int first, int last) {
    const int n = last - first + 1;
    if (first < 0 || last >= static_cast<int>(x.size()) || n < 2)
        return std::nullopt;
    // The means come first, so the sums use deviations, which lose less precision than raw sums of
    // squares.
    double mx = 0, my = 0;
    for (int i = first; i <= last; ++i) {
        mx += x[static_cast<size_t>(i)];
        my += y[static_cast<size_t>(i)];
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (int i = first; i <= last; ++i) {
        const double dx = x[static_cast<size_t>(i)] - mx;
        const double dy = y[static_cast<size_t>(i)] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (!(sxx > 0))
        return std::nullopt;
    LineFit f;
    f.slope = sxy / sxx;
    f.intercept = my - f.slope * mx;
    // R² is the squared correlation, sxy² / (sxx·syy); a constant y gives 0 instead of dividing by
    // zero.
    f.r2 = syy > 0 ? (sxy * sxy) / (sxx * syy) : 0;
    f.points = n;
    return f;
}
