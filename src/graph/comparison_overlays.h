#pragma once

#include "graph/canvas.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/dashed_canvas.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

// Another measurement drawn beside the one the program holds: read from a
// file, never changed, never saved. It keeps its file's name (without the
// folder) for the legend and the report, and the colour and dash of its
// place among the comparisons.
struct ComparisonCurve {
    QString name;
    MeasurementState measurement;
    QColor colour;
    DashPattern dash;
};

// The most measurements drawn beside the one held.
inline constexpr int kMaxComparisons = 8;

// The colour and dash of the comparison in place `index` (0-based): eight
// colours apart from the single curve colour's blue, and dashes that tell
// them apart also in grey.
QColor comparisonColour(int index);
DashPattern comparisonDash(int index);

// The measurements drawn beside the one held, in the order they were added.
// Each change makes a new list, so that a picture or report being made from
// curves() keeps the list it started with.
class ComparisonSet {
public:
    // Adds the measurement of the file `name` in the next place; false, and
    // nothing added, when kMaxComparisons are held already.
    bool add(const QString& name, MeasurementState measurement);
    void clear();

    int size() const { return curves_ ? static_cast<int>(curves_->size()) : 0; }
    bool empty() const { return size() == 0; }
    bool full() const { return size() >= kMaxComparisons; }
    // The comparisons as they stand now; null when there are none.
    std::shared_ptr<const std::vector<ComparisonCurve>> curves() const { return curves_; }

private:
    std::shared_ptr<const std::vector<ComparisonCurve>> curves_;
};

// The legend's line of each comparison: its file name, colour and dash.
std::vector<LegendEntry> comparisonLegend(const std::vector<ComparisonCurve>& curves);

// Draws each comparison of `options` into a plot area `height` pixels high,
// with the axes of `scale` (whose smoothing and pen state it leaves as they
// are): the curves `options` choose, smoothed by the damping in force over
// the comparison's own point period, each as a polyline of its own in its
// colour and dash through drawPoint.
void drawComparisons(Canvas& canvas, const GraphScale& scale, const PlotOptions& options,
                     int height);
// The same for the one comparison `curve`.
void drawComparison(Canvas& canvas, const GraphScale& scale, const PlotOptions& options,
                    const ComparisonCurve& curve, int height);
