#include "graph/axis_fit.h"

#include "core/fixed_notation.h"
#include "graph/grid.h"
#include "graph/smoothing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLargestLimit = 1e15;

// Fixed notation without the trailing zeros of the fraction: "12.50" -> "12.5".
QString limitText(double value, int decimals) {
    QString text = fixedText(value, decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Limits with the texts the edits will hold, written with `decimals`.
AxisLimits limitsAt(double lower, double upper, int decimals) {
    AxisLimits l;
    l.lowerText = limitText(lower, decimals);
    l.upperText = limitText(upper, decimals);
    l.lower = lower;
    l.upper = upper;
    return l;
}

// Limits rounded to the precision of the grid they give, the decimals its
// numbers are written with, so that the edits, the captions of the axis'
// ends and its numbers read alike. The rounding moves each limit by at most
// half a unit of that decimal, at most a twentieth of the span, so a whole
// wheel step (a fifth of the span zoomed, a tenth panned) always moves the
// axis.
std::optional<AxisLimits> roundedLimits(double lower, double upper) {
    const double span = std::fabs(upper - lower);
    const double size = std::max(std::fabs(lower), std::fabs(upper));
    if (!std::isfinite(lower) || !std::isfinite(upper) || !(span > 0) || size > kLargestLimit ||
        span < size * 1e-6)
        return std::nullopt;
    const GridStep g = gridStep(lower, upper);
    if (!g.valid)
        return std::nullopt;
    AxisLimits l = limitsAt(lower, upper, stepDecimals(g.step));
    // The values the edits will read back.
    l.lower = l.lowerText.toDouble();
    l.upper = l.upperText.toDouble();
    if (!(l.lower != l.upper))
        return std::nullopt;
    return l;
}

} // namespace

std::optional<AxisLimits> fitLimits(const MeasurementState& m, const CurveChoice& curves,
                                    double dampingFactor, double unitFactor) {
    if (!(unitFactor > 0))
        return std::nullopt;
    const double complement = 1 - dampingFactor;
    bool first = true;
    double smoothed = 0;
    double lowest = 0;
    double highest = 0;
    bool any = false;
    forEachCurvePoint(m, curves, [&](double, double value) {
        smoothed = first ? value : smoothStep(smoothed, value, dampingFactor, complement);
        first = false;
        const double shown = smoothed / unitFactor;
        if (!std::isfinite(shown))
            return;
        lowest = any ? std::min(lowest, shown) : shown;
        highest = any ? std::max(highest, shown) : shown;
        any = true;
    });
    if (!any)
        return std::nullopt;
    if (highest == lowest) {
        const double pad = lowest == 0 ? 1 : std::fabs(lowest) * 0.1;
        lowest -= pad;
        highest += pad;
    }
    const GridStep g = gridStep(lowest, highest);
    if (!g.valid)
        return std::nullopt;
    // A value a rounding error off a line counts as on it, not a step
    // further.
    const double step = g.step;
    constexpr double kOnTheLine = 1e-9;
    const double lower = std::floor(lowest / step + kOnTheLine) * step;
    const double upper = std::ceil(highest / step - kOnTheLine) * step;
    if (!std::isfinite(lower) || !std::isfinite(upper) ||
        std::max(std::fabs(lower), std::fabs(upper)) > kLargestLimit)
        return std::nullopt;
    const int decimals = stepDecimals(step);
    return limitsAt(lower, upper, decimals);
}

double wheelZoomFactor(double notches) {
    return std::pow(0.8, notches);
}

std::optional<AxisLimits> zoomLimits(double lower, double upper, double value, double factor) {
    if (!(factor > 0) || !std::isfinite(factor))
        return std::nullopt;
    return roundedLimits(value - (value - lower) * factor, value + (upper - value) * factor);
}

std::optional<AxisLimits> panLimits(double lower, double upper, double fraction) {
    const double shift = (upper - lower) * fraction;
    return roundedLimits(lower + shift, upper + shift);
}
