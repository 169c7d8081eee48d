#pragma once

#include "graph/axis_fit.h"
#include "graph/graph_scale.h"

#include <QString>
#include <deque>
#include <optional>

// The potential axis as the operator zoomed or panned it, in mV. It is kept
// apart from the sweep's limits: the sweep measures between P min and P max
// whatever part of it the graph shows.
struct PotentialView {
    double lower = 0;
    double upper = 0;
    QString lowerText; // as the rounding wrote them: "-120", "80"
    QString upperText;
    bool operator==(const PotentialView&) const = default;
};

// Puts the view onto the potential axis of a plot area `width` pixels wide
// (axis limits, pixel scale and decimals); the sweep's limits stay.
// Nothing changes without a view or for an empty one.
void applyPotentialView(GraphScale& scale, const std::optional<PotentialView>& view, int width);

// The note that the potential axis shows a view: "View: −120 .. 80 mV",
// negative numbers with the minus sign.
QString potentialViewNote(const PotentialView& view);

// What the graph shows: the potential view (none: the sweep's limits) and
// the texts of the vertical limit edits, of the difference limits when
// `difference`.
struct GraphView {
    std::optional<PotentialView> potential;
    bool difference = false;
    QString lowerText;
    QString upperText;
    bool operator==(const GraphView&) const = default;
};

// The views left behind by Back and Forward, the newest last, at most
// kCapacity of them each way.
class ViewHistory {
public:
    static constexpr size_t kCapacity = 20;

    // `current` is about to be replaced by a view change: it becomes the
    // view Back returns to, and the views ahead are dropped.
    void leave(const GraphView& current);
    // The view before `current` (which Forward then returns to); none at
    // the oldest.
    std::optional<GraphView> back(const GraphView& current);
    std::optional<GraphView> forward(const GraphView& current);
    bool canGoBack() const { return !behind_.empty(); }
    bool canGoForward() const { return !ahead_.empty(); }
    size_t behindCount() const { return behind_.size(); }

private:
    std::deque<GraphView> behind_;
    std::deque<GraphView> ahead_;
};

// The axis lower .. upper (lower at pixel 0 of `extent` pixels, or at pixel
// `extent` when `downward`, as the vertical axis runs) narrowed to the
// pixels from `a` to `b`, in either order, rounded as wheel zooms are.
// None for a span of fewer than kSmallestBox pixels, or no usable axis.
std::optional<AxisLimits> boxLimits(double lower, double upper, int extent, bool downward, int a,
                                    int b);
inline constexpr int kSmallestBox = 4;

// The axis moved so that the value under pixel `from` comes under pixel
// `to` (a drag of the graph), rounded as wheel pans are.
std::optional<AxisLimits> dragLimits(double lower, double upper, int extent, bool downward,
                                     int from, int to);
