#include "analysis/peaks.h"

#include "analysis/local_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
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

// For every point i, the last point a peak at i reaches going one way
// (step +1 or -1): the point before the first one that rises above point i,
// or that climbs more than `threshold` above the lowest point between them;
// the end of the branch when none does. Linear in n: the first point above
// point i comes off a stack, and the first climb only moves on as i does.
std::vector<int> reachEnds(const std::vector<double>& y, int n, double threshold, int step) {
    // Positions along the way the peak looks, 0 .. n - 1.
    auto index = [&](int k) { return step > 0 ? k : n - 1 - k; };
    auto at = [&](int k) { return y[static_cast<size_t>(index(k))]; };
    std::vector<int> higher(static_cast<size_t>(n));
    std::vector<int> stack;
    for (int k = n - 1; k >= 0; --k) {
        while (!stack.empty() && at(stack.back()) <= at(k))
            stack.pop_back();
        higher[static_cast<size_t>(k)] = stack.empty() ? n : stack.back();
        stack.push_back(k);
    }
    // The lowest points of k .. j - 1, lowest first, each later one lower
    // than those after it.
    std::vector<int> lows(static_cast<size_t>(n));
    size_t head = 0, tail = 0;
    int j = 0;
    std::vector<int> ends(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        if (j <= k) {
            head = tail = 0;
            lows[tail++] = k;
            j = k + 1;
        }
        while (lows[head] < k)
            ++head;
        while (j < n && !(at(j) - at(lows[head]) > threshold)) {
            while (tail > head && at(lows[tail - 1]) >= at(j))
                --tail;
            lows[tail++] = j;
            ++j;
        }
        const int last = std::min(higher[static_cast<size_t>(k)], j) - 1;
        ends[static_cast<size_t>(index(k))] = index(last);
    }
    return ends;
}

// The lower convex hulls of the stretches of a curve that start at a given
// point (`from`) and run one way: each point, once taken, keeps a link to
// the hull point beside it towards `from`, so that the hull of from .. k is
// k and then the links, for every k taken so far. Points are taken in the
// curve's own order away from `from`; `u` runs monotonically with the index.
class HullChain {
public:
    HullChain(const std::vector<double>& u, const std::vector<double>& v, int from, int step)
        : u_(u), v_(v), from_(from), step_(step) {}

    // The hull point next to k towards `from` (-1 at `from` itself); k must
    // have been taken.
    int link(int k) const { return links_[static_cast<size_t>((k - from_) * step_)]; }

    // Takes the points up to k.
    void takeUpTo(int k) {
        for (int t = from_ + static_cast<int>(links_.size()) * step_; (k - t) * step_ >= 0;
             t += step_) {
            while (stack_.size() >= 2) {
                const int a = stack_[stack_.size() - 2];
                const int b = stack_.back();
                // b stays when it lies strictly below the line from a to t.
                if ((step_ > 0 ? cross(a, b, t) : cross(t, b, a)) > 0)
                    break;
                stack_.pop_back();
            }
            links_.push_back(stack_.empty() ? -1 : stack_.back());
            stack_.push_back(t);
        }
    }

    // Positive when b lies strictly below the line from a to c (a, b, c in
    // the order of the curve).
    double cross(int a, int b, int c) const {
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b),
                     ic = static_cast<size_t>(c);
        return (u_[ib] - u_[ia]) * (v_[ic] - v_[ia]) - (v_[ib] - v_[ia]) * (u_[ic] - u_[ia]);
    }

private:
    const std::vector<double>& u_;
    const std::vector<double>& v_;
    int from_;
    int step_;
    std::vector<int> links_;
    std::vector<int> stack_;
};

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
    std::vector<double> above(static_cast<size_t>(n));
    const std::vector<int> leftEnds = reachEnds(y, n, threshold, -1);
    const std::vector<int> rightEnds = reachEnds(y, n, threshold, +1);

    // On a sweep (potentials strictly rising or falling, as every branch
    // has) the baseline's ends come from hulls shared by all the peaks that
    // reach as far: those of the stretch from the left end of a peak's reach
    // up to it, and from the right end down to it, joined by the line that
    // touches both. Each point is taken once per end, not once per peak.
    bool monotone = n >= 2;
    for (int k = 1; monotone && k < n; ++k)
        monotone = (x[static_cast<size_t>(k)] - x[static_cast<size_t>(k - 1)]) * (x[1] - x[0]) > 0;
    std::vector<double> u(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        u[static_cast<size_t>(k)] = std::fabs(x[static_cast<size_t>(k)] - x[0]);
    std::map<int, HullChain> fromLeft, fromRight;
    auto bridge = [&](int first, int peak, int last) -> std::pair<int, int> {
        if (first >= peak || last <= peak)
            return {peak, peak};
        HullChain& l = fromLeft.try_emplace(first, u, y, first, +1).first->second;
        l.takeUpTo(peak - 1);
        HullChain& r = fromRight.try_emplace(last, u, y, last, -1).first->second;
        r.takeUpTo(peak + 1);
        // From the neighbours of the peak outwards, each end moves while
        // the next hull point beyond it lies on or below the line.
        int a = peak - 1;
        int b = peak + 1;
        for (bool moved = true; moved;) {
            moved = false;
            while (l.link(a) >= 0 && l.cross(l.link(a), a, b) <= 0) {
                a = l.link(a);
                moved = true;
            }
            while (r.link(b) >= 0 && l.cross(a, b, r.link(b)) <= 0) {
                b = r.link(b);
                moved = true;
            }
        }
        // A peak below that line is a corner of the hull itself.
        if (l.cross(a, peak, b) > 0)
            return {peak, peak};
        return {a, b};
    };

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
        const int reachLeft = leftEnds[static_cast<size_t>(i)];
        const int reachRight = rightEnds[static_cast<size_t>(i)];
        const auto [left, right] =
            monotone ? bridge(reachLeft, i, reachRight) : bases(x, y, reachLeft, i, reachRight);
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
