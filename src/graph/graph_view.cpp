/*
 * Turns the operator's zooms, drags and typed views into axis limits and keeps the Back and
 * Forward history of views. applyPotentialView writes a view's mV limits onto a GraphScale in
 * volts, with the pixel scale and decimals derived from them. boxLimits and dragLimits map pixel
 * positions to axis values and pass them to zoomLimits and panLimits for rounding. ViewHistory
 * moves whole GraphView values between two deques: back and forward each push the current view
 * onto the opposite deque.
 */
#include "graph/graph_view.h"

#include "graph/axis_scale.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

void applyPotentialView(GraphScale& s, const std::optional<PotentialView>& view, int width) {
    // Equal limits would make the span zero and divide by zero in the pixel scale.
    if (!view || !(view->lower != view->upper))
        return;
    s.potAxisMin = view->lower * 0.001;
    s.potAxisMax = view->upper * 0.001;
    s.potScale = width / (s.potAxisMax - s.potAxisMin);
    const double big = std::max(std::fabs(s.potAxisMin), std::fabs(s.potAxisMax));
    // For −120 .. 80 mV, big is 0.12 V, so Decimals gets 120 and a relative span of 0.2 / 0.12.
    s.potDecimals = Decimals(big * 1000, std::fabs(s.potAxisMax - s.potAxisMin) / big);
}

namespace {

QString withMinusSign(QString text) {
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

// The value at pixel `pixel` of the axis.
double valueAt(double lower, double upper, int extent, bool downward, int pixel) {
    // With extent 400 and downward, pixel 100 gives share 300 / 400 = 0.75, because pixel 0 is the
    // top.
    const double share = double(downward ? extent - pixel : pixel) / extent;
    return lower + (upper - lower) * share;
}

} // namespace

QString potentialViewNote(const PotentialView& v) {
    return QCoreApplication::translate("GraphView", "View: %1 .. %2 mV")
        .arg(withMinusSign(v.lowerText), withMinusSign(v.upperText));
}

void ViewHistory::leave(const GraphView& current) {
    // Repeating the newest view stores nothing and also keeps the views ahead.
    if (!behind_.empty() && behind_.back() == current)
        return;
    behind_.push_back(current);
    // The oldest view is dropped once more than kCapacity are held.
    if (behind_.size() > kCapacity)
        behind_.pop_front();
    ahead_.clear();
}

std::optional<GraphView> ViewHistory::back(const GraphView& current) {
    if (behind_.empty())
        return std::nullopt;
    GraphView v = behind_.back();
    behind_.pop_back();
    ahead_.push_back(current);
    return v;
}

std::optional<GraphView> ViewHistory::forward(const GraphView& current) {
    if (ahead_.empty())
        return std::nullopt;
    GraphView v = ahead_.back();
    ahead_.pop_back();
    behind_.push_back(current);
    return v;
}

std::optional<AxisLimits> boxLimits(double lower, double upper, int extent, bool downward, int a,
                                    int b) {
    if (extent <= 0 || std::abs(b - a) < kSmallestBox)
        return std::nullopt;
    // The end of the box nearer the axis' lower limit becomes the lower
    // limit: an axis turned upside down stays so.
    const int first = downward ? std::max(a, b) : std::min(a, b);
    const int second = downward ? std::min(a, b) : std::max(a, b);
    return zoomLimits(valueAt(lower, upper, extent, downward, first),
                      valueAt(lower, upper, extent, downward, second), 0, 1);
}

std::optional<AxisLimits> dragLimits(double lower, double upper, int extent, bool downward,
                                     int from, int to) {
    if (extent <= 0)
        return std::nullopt;
    // Dragging from pixel 100 to 200 on a 400-pixel horizontal axis gives −100, a pan of −0.25
    // spans.
    const int moved = downward ? to - from : from - to;
    return panLimits(lower, upper, double(moved) / extent);
}
