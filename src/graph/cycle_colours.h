#pragma once

#include "graph/canvas.h"
#include "graph/curve_plot.h"
#include "graph/dashed_canvas.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

// The colour of `cycle` (1-based) in a run of `cycleCount` cycles.
QColor cycleColour(CyclePalette palette, int cycle, int cycleCount);
// The reference cycle's own colour, which no cycle of the palette takes.
QColor referenceCycleColour(CyclePalette palette);

// The colour `cycle` is drawn in by a full redraw with `options`: the
// single curve colour unless each cycle has its own.
QColor curveColourOf(const MeasurementState& m, const PlotOptions& options, int cycle);

// One line of the legend: its text and the colour and dash of its sample
// line.
struct LegendEntry {
    QString text;
    QColor colour;
    DashPattern dash = {};
    bool operator==(const LegendEntry&) const = default;
};

// The cycles the chosen curves show, in order, each named "Cycle N", the
// reference cycle of the reference graphs as "Reference: cycle N".
std::vector<LegendEntry> cycleLegend(const MeasurementState& m, const PlotOptions& options);

enum class PlotCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// The box of a legend of `legendSize` in `corner` of a plot area of
// `plotSize`, `margin` pixels in from its edges.
QRect legendBox(PlotCorner corner, QSize legendSize, QSize plotSize, int margin);

// The corner whose legend box holds the fewest of `points` (pixels of the
// plot area) among those that cover none of `keepClear`; on a tie, the
// earlier of top right, top left, bottom right, bottom left.
PlotCorner emptiestCorner(const std::vector<QPoint>& points, QSize legendSize, QSize plotSize,
                          int margin, const std::vector<QRect>& keepClear = {});

// The same count made point by point as a curve is walked, without keeping
// the points: how many fall into the legend's box in each corner.
class CornerInk {
public:
    CornerInk(QSize legendSize, QSize plotSize, int margin);
    void add(int x, int y) {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Box& b = boxes_[i];
            counts_[i] += x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
        }
    }
    // The corner emptiestCorner chooses.
    PlotCorner emptiest(const std::vector<QRect>& keepClear = {}) const;

private:
    struct Box {
        int left, top, right, bottom; // inclusive
    };
    QSize legendSize_;
    QSize plotSize_;
    int margin_;
    std::array<Box, 4> boxes_{};
    std::array<long long, 4> counts_{};
};

// The legend's box as `canvas` measures its texts, and the legend drawn
// with its top-left corner at `at`: a frame in the grid colour filled with
// `background`, then a line of each entry's colour before its text. Its
// gaps and lines grow with `lineWidth`.
QSize legendSize(Canvas& canvas, const std::vector<LegendEntry>& entries, int lineWidth);
void drawLegend(Canvas& canvas, const std::vector<LegendEntry>& entries, QPoint at, int lineWidth,
                const QColor& background);

// The legend of the graph: the cycles shown when each has its colour
// (cycleLegend), then the comparisons by their file names.
std::vector<LegendEntry> graphLegend(const MeasurementState& m, const PlotOptions& options);

// Draws the graph's legend into its plot area of width x height pixels (axes
// as `scale` holds them), in the corner the curves and the comparisons
// leave emptiest; nothing when it has no line.
void drawGraphLegend(Canvas& canvas, const GraphScale& scale, const MeasurementState& m,
                     const PlotOptions& options, int width, int height);
