#include "analysis/peaks.h"

#include "analysis/local_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Where the curve, taken above the baseline, crosses `level` between
// points i and j, by linear interpolation.
double crossing(const std::vector<double>& x, const std::vector<double>& above, int i, int j,
                double level) {
    const double yi = above[static_cast<size_t>(i)];
    const double yj = above[static_cast<size_t>(j)];
    const double t = yj == yi ? 0 : (level - yi) / (yj - yi);
    return x[static_cast<size_t>(i)] + t * (x[static_cast<size_t>(j)] - x[static_cast<size_t>(i)]);
}

// The baseline's ends for the peak at `peak` within points first .. last:
// the edge of the curve's lower convex hull that spans the peak, so that the
// baseline touches the curve on either side and never cuts it, whatever
// the slope beneath the peak. (peak, peak) when none spans it.
std::pair<int, int> bases(const std::vector<double>& x, const std::vector<double>& y, int first,
                          int peak, int last) {
    // Distance along the sweep from its first point: rising for either
    // direction of the sweep.
    auto u = [&](int k) {
        return std::fabs(x[static_cast<size_t>(k)] - x[static_cast<size_t>(first)]);
    };
    auto v = [&](int k) { return y[static_cast<size_t>(k)]; };
    std::vector<int> hull;
    for (int k = first; k <= last; ++k) {
        while (hull.size() >= 2) {
            const int a = hull[hull.size() - 2];
            const int b = hull.back();
            const double cross = (u(b) - u(a)) * (v(k) - v(a)) - (v(b) - v(a)) * (u(k) - u(a));
            if (cross > 0)
                break;
            hull.pop_back();
        }
        hull.push_back(k);
    }
    for (size_t h = 1; h < hull.size(); ++h)
        if (hull[h - 1] < peak && hull[h] > peak)
            return {hull[h - 1], hull[h]};
    return {peak, peak};
}

} // namespace

std::vector<Peak> findPeaks(const std::vector<double>& x, const std::vector<double>& y,
                            double prominencePercent, int halfWidth) {
    std::vector<Peak> peaks;
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n < 3)
        return peaks;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[static_cast<size_t>(i)]) || !std::isfinite(y[static_cast<size_t>(i)]))
            return peaks;
    const auto [lo, hi] = std::minmax_element(y.begin(), y.begin() + n);
    const double threshold = (*hi - *lo) * prominencePercent / 100;
    if (!(*hi > *lo))
        return peaks;
    auto at = [&](int i) { return y[static_cast<size_t>(i)]; };
    std::vector<double> above;

    for (int i = 1; i < n - 1; ++i) {
        // A local maximum; of a flat top, its first point.
        if (!(at(i) > at(i - 1) && at(i) >= at(i + 1)))
            continue;
        // The highest of its neighbours within the half width: the other
        // maxima of noise on a peak's top or flank are no peaks of their own.
        bool highest = true;
        for (int j = std::max(0, i - halfWidth); highest && j <= std::min(n - 1, i + halfWidth);
             ++j)
            highest = at(j) < at(i) || (at(j) == at(i) && j >= i);
        if (!highest)
            continue;
        // How far the peak reaches on each side: until the curve rises above
        // it, or climbs out of a valley by more than the prominence asked
        // for (towards a neighbouring peak), or the branch ends. Noise
        // smaller than the prominence does not end a valley.
        auto reach = [&](int step) {
            int lowest = i;
            int last = i;
            for (int j = i + step; j >= 0 && j < n; j += step) {
                if (at(j) > at(i) || at(j) - at(lowest) > threshold)
                    break;
                if (at(j) < at(lowest))
                    lowest = j;
                last = j;
            }
            return last;
        };
        const int reachLeft = reach(-1);
        const int reachRight = reach(+1);
        const auto [left, right] = bases(x, y, reachLeft, i, reachRight);
        if (left == i || right == i)
            continue;
        // The baseline runs through the mean of the points around each base
        // rather than the base itself: on a noisy curve the hull touches the
        // lowest dips of the noise, and a line through them lies too low.
        auto centroid = [&](int b, int from, int to) {
            from = std::max(from, b - halfWidth);
            to = std::min(to, b + halfWidth);
            double sx = 0, sy = 0;
            for (int k = from; k <= to; ++k) {
                sx += x[static_cast<size_t>(k)];
                sy += at(k);
            }
            return FitPoint{sx / (to - from + 1), sy / (to - from + 1)};
        };
        const FitPoint l = centroid(left, reachLeft, i - 1);
        const FitPoint r = centroid(right, i + 1, reachRight);
        const double xl = l.potential;
        const double xr = r.potential;
        const double yl = l.value;
        const double yr = r.value;
        if (!(xl != xr))
            continue;
        auto baseline = [&](double e) { return yl + (yr - yl) * (e - xl) / (xr - xl); };

        Peak p;
        p.index = i;
        p.leftBase = left;
        p.rightBase = right;
        p.potential = x[static_cast<size_t>(i)];
        double top = at(i);
        const bool edge = i < halfWidth || i > n - 1 - halfWidth;
        if (!edge) {
            if (const auto v = parabolaVertex(x, y, i, halfWidth, false)) {
                p.potential = v->potential;
                top = v->value;
            }
        }
        p.height = top - baseline(p.potential);
        if (!(p.height >= threshold) || !(p.height > 0))
            continue;

        above.assign(static_cast<size_t>(n), 0.0);
        for (int j = left; j <= right; ++j)
            above[static_cast<size_t>(j)] = at(j) - baseline(x[static_cast<size_t>(j)]);
        const double half = p.height / 2;
        int a = i;
        while (a > left && above[static_cast<size_t>(a)] >= half)
            --a;
        int b = i;
        while (b < right && above[static_cast<size_t>(b)] >= half)
            ++b;
        if (above[static_cast<size_t>(a)] < half && above[static_cast<size_t>(b)] < half)
            p.fwhm =
                std::fabs(crossing(x, above, b - 1, b, half) - crossing(x, above, a, a + 1, half));
        else
            p.fwhm = std::numeric_limits<double>::quiet_NaN();

        double charge = 0;
        for (int j = left; j < right; ++j)
            charge += (above[static_cast<size_t>(j)] + above[static_cast<size_t>(j + 1)]) / 2 *
                      std::fabs(x[static_cast<size_t>(j + 1)] - x[static_cast<size_t>(j)]);
        p.charge = charge;
        peaks.push_back(p);
    }
    return peaks;
}
