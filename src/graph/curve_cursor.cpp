/*
 * Gathers the points of the shown curves in plotting order and answers cursor queries on them.
 * nearest builds a k-d tree of point indices on first use. It then searches it with distances
 * weighed by the pixel scales passed in, so one tree serves every zoom. find and inOtherCycle
 * binary-search the points by (cycle, point) and rely on them being stored in ascending order of
 * that pair. cursorPixel places a point on the plot, and cursorReadout formats its status text.
 */
#include "graph/curve_cursor.h"

#include "core/fixed_notation.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

CurvePoints::CurvePoints(const MeasurementState& m, const CurveChoice& choice) {
    size_t count = 0;
    // A counting pass first lets the vector be reserved once before the second pass fills it.
    forEachIndexedCurvePoint(m, choice, [&count](int, int, double, double) { ++count; });
    points_.reserve(count);
    forEachIndexedCurvePoint(m, choice,
                             [this](int cycle, int point, double potential, double value) {
                                 points_.push_back(CurvePoint{cycle, point, potential, value});
                             });
}

void CurvePoints::buildTree() const {
    // tree_ and treeBuilt_ are mutable so that the const nearest can build the tree on demand.
    treeBuilt_ = true;
    tree_.clear();
    tree_.reserve(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        // Points with NaN or infinite values are left out; NaN would break the ordering
        // nth_element needs.
        if (std::isfinite(points_[i].potential) && std::isfinite(points_[i].value))
            tree_.push_back(static_cast<std::uint32_t>(i));
    }
    // Split each range at its middle, on potential at even depths and on
    // value at odd ones, breadth by breadth without recursion.
    struct Range {
        size_t lo, hi;
        int axis;
    };
    std::vector<Range> todo{{0, tree_.size(), 0}};
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        // Ranges of 0 or 1 index are already leaves.
        if (r.hi - r.lo < 2)
            continue;
        // search computes mid with the same formula, so it finds each split element where this
        // left it.
        const size_t mid = r.lo + (r.hi - r.lo) / 2;
        auto key = [this, axis = r.axis](std::uint32_t i) {
            return axis == 0 ? points_[i].potential : points_[i].value;
        };
        // After this, the index at mid splits the range: keys before it are no greater, keys after
        // it no smaller.
        std::nth_element(tree_.begin() + static_cast<std::ptrdiff_t>(r.lo),
                         tree_.begin() + static_cast<std::ptrdiff_t>(mid),
                         tree_.begin() + static_cast<std::ptrdiff_t>(r.hi),
                         [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        todo.push_back({r.lo, mid, 1 - r.axis});
        todo.push_back({mid + 1, r.hi, 1 - r.axis});
    }
}

void CurvePoints::search(size_t lo, size_t hi, int axis, const Query& q,
                         std::array<double, 2> offset, double cellDistance, size_t& best,
                         double& bestDistance) const {
    if (lo >= hi)
        return;
    const size_t mid = lo + (hi - lo) / 2;
    const CurvePoint& p = points_[tree_[mid]];
    // Squared distance in pixels: 0.010 V off at 500 px/V gives dx = 5, and 2e-12 F off at 1e12
    // px/F gives dy = 2, so d = 29.
    const double dx = (p.potential - q.potential) * q.pixelsPerVolt;
    const double dy = (p.value - q.value) * q.pixelsPerFarad;
    const double d = dx * dx + dy * dy;
    // Ties go to the point plotted first.
    if (d < bestDistance || (d == bestDistance && tree_[mid] < best)) {
        bestDistance = d;
        best = tree_[mid];
    }
    const double across = axis == 0 ? dx : dy;
    // The half on the query's side first; the other only when its cell
    // (its lower bound: the query's distance to the cell's box, kept up as
    // the splits are crossed) is nearer than the best point yet.
    const bool queryBelow = across > 0;
    const size_t nearLo = queryBelow ? lo : mid + 1;
    const size_t nearHi = queryBelow ? mid : hi;
    const size_t farLo = queryBelow ? mid + 1 : lo;
    const size_t farHi = queryBelow ? hi : mid;
    search(nearLo, nearHi, 1 - axis, q, offset, cellDistance, best, bestDistance);
    const size_t a = static_cast<size_t>(axis);
    // Replaces the part of the cell distance counted earlier along this axis with the distance to
    // this split. Example: cellDistance 9 from an offset of 3, crossed at 4, gives 9 - 9 + 16 =
    // 16.
    const double farDistance = cellDistance - offset[a] * offset[a] + across * across;
    if (farDistance < bestDistance) {
        // offset is a by-value copy, so this change reaches only the far half's search.
        offset[a] = across;
        search(farLo, farHi, 1 - axis, q, offset, farDistance, best, bestDistance);
    }
}

std::optional<size_t> CurvePoints::nearest(double potential, double value, double pixelsPerVolt,
                                           double pixelsPerFarad) const {
    if (!treeBuilt_)
        buildTree();
    if (tree_.empty())
        return std::nullopt;
    // points_.size() marks that no point has been taken yet.
    size_t best = points_.size();
    double bestDistance = std::numeric_limits<double>::infinity();
    // A negative scale weighs distances the same as its magnitude.
    const Query q{potential, value, std::fabs(pixelsPerVolt), std::fabs(pixelsPerFarad)};
    search(0, tree_.size(), 0, q, {0, 0}, 0, best, bestDistance);
    // Reached when every distance is NaN or infinite, as for a query with NaN coordinates.
    if (best == points_.size())
        return std::nullopt;
    return best;
}

std::optional<size_t> CurvePoints::find(int cycle, int point) const {
    // Binary search on (cycle, point), valid because points_ is ordered by that pair.
    const auto it = std::lower_bound(points_.begin(), points_.end(), std::pair{cycle, point},
                                     [](const CurvePoint& p, std::pair<int, int> key) {
                                         return std::pair{p.cycle, p.point} < key;
                                     });
    if (it == points_.end() || it->cycle != cycle || it->point != point)
        return std::nullopt;
    return static_cast<size_t>(it - points_.begin());
}

std::optional<size_t> CurvePoints::inOtherCycle(size_t i, int cycles) const {
    if (i >= points_.size())
        return std::nullopt;
    const int cycle = points_[i].cycle + cycles;
    const int point = points_[i].point;
    auto byKey = [](const CurvePoint& p, std::pair<int, int> key) {
        return std::pair{p.cycle, p.point} < key;
    };
    // Finds the first point of the target cycle; no such point means that cycle is not shown.
    const auto begin = std::lower_bound(points_.begin(), points_.end(), std::pair{cycle, 0}, byKey);
    if (begin == points_.end() || begin->cycle != cycle)
        return std::nullopt;
    auto at = std::lower_bound(begin, points_.end(), std::pair{cycle, point}, byKey);
    // Past the cycle's last point, or short of the number: the nearer
    // neighbour within the cycle.
    if (at == points_.end() || at->cycle != cycle)
        --at;
    else if (at->point != point && at != begin && point - (at - 1)->point < at->point - point)
        --at;
    return static_cast<size_t>(at - points_.begin());
}

QPointF cursorPixel(const CurvePoint& p, const GraphScale& s, int height) {
    // Pixel rows grow downward, so the value is measured up from the bottom, height.
    return QPointF((p.potential - s.potAxisMin) * s.potScale,
                   height - (p.value - s.capAxisMin) * s.capScale);
}

namespace {

QString signedText(double value, int decimals) {
    // The ASCII hyphen is replaced by U+2212, the typographic minus.
    QString text = fixedText(value, decimals);
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

} // namespace

QString cursorReadout(const CurvePoint& p, const GraphScale& s, double unitFactor,
                      const QString& unitName, bool difference) {
    // A zero or negative factor falls back to farads, so the division below never divides by zero.
    const double unit = unitFactor > 0 ? unitFactor : 1;
    // The four-string arg fills %3 to %6 in one pass, so a % sign with digits inside a substituted
    // text is not substituted again.
    return QCoreApplication::translate("CurveCursor", "Cycle %1, point %2, E = %3 mV, %4 = %5 %6")
        .arg(p.cycle)
        .arg(p.point)
        .arg(signedText(p.potential * 1000, s.potDecimals),
             difference ? QStringLiteral("\u0394C") : QStringLiteral("C"),
             signedText(p.value / unit, s.capDecimals), unitName);
}
