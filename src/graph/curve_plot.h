#pragma once

#include "graph/canvas.h"
#include "graph/curve_pixels.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

struct ComparisonCurve;

// Items of the graph selection and graph type groups.
enum class CurveSelection { AllCycles = 0, LastCycle = 1, SelectedCycle = 2 };
enum class CurveType { Normal = 0, Difference = 1, RefNormal = 2, RefDifference = 3 };

// Which curves a full redraw shows: the items of the two groups (-1 for
// none) and the values of the two cycle spin edits.
struct CurveChoice {
    int selection = 0;
    int selectedCycle = 1;
    int graphType = 0;
    int referenceCycle = 1;
};

// The chosen curves as the walk over them sees them: the cycles drawn and,
// for each, the one run of sweep columns whose values are drawn, with the
// rule that gives a column's value. Only recorded points are read
// (measurement_state.h): a value some cell of which holds no measured point
// is left out. Cycles and reference cycles outside the table, and a choice
// with no item, give no points.
struct CurveRule {
    int firstCycle = 1;
    int lastCycle = 0; // below firstCycle: no points
    int pointsPerCycle = 0;
    bool half = false; // the difference types: the rising half's columns
    bool ref = false;  // less the reference cycle's value
    const std::vector<double>* refRow = nullptr;
    int refColumns = 0;

    // The columns begin .. end - 1 of cycle c drawn.
    std::pair<int, int> columns(const MeasurementState& m, int c) const {
        // A value is drawn only where every cell it takes holds a measured
        // point: the rising half of a cycle is recorded before its falling
        // half, so a difference of the cycle being measured (or of a run
        // that ended by itself, whose final point is not recorded) begins
        // where both halves are.
        int recorded = recordedColumns(m, c);
        if (ref)
            recorded = std::min(recorded, refColumns);
        const int n = pointsPerCycle;
        const int last = std::min(half ? n / 2 : n, recorded - 1);
        const int begin = half ? std::max(0, n - recorded + 1) : 0;
        return {begin, std::max(begin, last + 1)};
    }

    // Calls f(valueOf) with valueOf(k) the value of column k of `row` (a
    // row of the table), a function of its own for each graph type so that
    // loops over many points need not ask which type for every point.
    template <class F> void withValues(const std::vector<double>& row, F&& f) const {
        const double* r = row.data();
        const double* reference = refRow ? refRow->data() : nullptr;
        const int n = pointsPerCycle;
        if (!half && !ref)
            f([r](int k) { return r[k]; });
        else if (half && !ref)
            f([r, n](int k) { return r[n - k] - r[k]; });
        else if (!half)
            f([r, reference](int k) { return r[k] - reference[k]; });
        else
            f([r, reference, n](int k) {
                return ((r[n - k] - r[k]) - reference[n - k]) + reference[k];
            });
    }

    // The value of column k of `row`.
    double value(const std::vector<double>& row, int k) const {
        double v = 0;
        withValues(row, [&](auto valueOf) { v = valueOf(k); });
        return v;
    }
};

// The rule of the curves `choice` shows of `m`; no cycles when none.
CurveRule curveRule(const MeasurementState& m, const CurveChoice& choice);

// The pixel column of each column of the sweep that a cycle of `rule`
// draws, through the last one drawn, and where the run of sweep columns in
// the same pixel column that holds each ends (one past its last): the same
// for every cycle.
struct SweepColumns {
    std::vector<int> pixel;
    std::vector<int> runEnd;
};
SweepColumns sweepColumns(const MeasurementState& m, const CurveRule& rule, const PixelMap& map);

// Calls visit(potential, value) for every point of the chosen curves, in
// plotting order: cycle by cycle, point by point, one polyline over all.
// "Normal" gives C[c][k], "Difference" C[c][N-k] - C[c][k] over the rising
// half, the two "Ref" types the same less the reference cycle's (CurveRule).
// forEachIndexedCurvePoint also names each point: visit(cycle, point,
// potential, value), `point` the column of the sweep the value belongs to.
template <class Visit>
void forEachIndexedCurvePoint(const MeasurementState& m, const CurveChoice& choice, Visit&& visit) {
    const CurveRule rule = curveRule(m, choice);
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c) {
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(c)];
        const auto [begin, end] = rule.columns(m, c);
        for (int k = begin; k < end; ++k)
            visit(c, k, m.sweepPotentials[static_cast<size_t>(k)], rule.value(row, k));
    }
}

template <class Visit>
void forEachCurvePoint(const MeasurementState& m, const CurveChoice& choice, Visit&& visit) {
    forEachIndexedCurvePoint(
        m, choice, [&visit](int, int, double potential, double value) { visit(potential, value); });
}

// The palettes a graph with a colour for each cycle runs through: light to
// dark of one hue, so that the order of the cycles reads off the shade, or a
// qualitative set whose neighbours stay apart for colour-blind eyes.
enum class CyclePalette { LightToDark = 0, ColourBlindSafe = 1 };

// What a full redraw reads from the controls besides the axes.
struct PlotOptions {
    QString dampingText; // smoothing strength
    int dampingUnit = 0; // item of the damping unit list, -1 for none
    CurveChoice curves;
    QColor background = Qt::white;
    QColor curve = Qt::blue;
    int lineWidth = 1; // pixels; the screen draws with 1, larger pictures wider
    // Off: every cycle in `curve`. On: each cycle in its colour of
    // `palette` (cycle_colours.h), with a legend.
    bool colourPerCycle = false;
    CyclePalette palette = CyclePalette::LightToDark;
    // Other measurements drawn beside this one (comparison_overlays.h).
    std::shared_ptr<const std::vector<ComparisonCurve>> comparisons;
};

inline const QColor kGridColor{128, 128, 128};

// The full redraw of a plot area of width x height pixels after its axes
// were scaled: smoothing factors, background and frame, grid with solid zero
// lines, the comparisons (drawComparisons), then the chosen curves through
// drawPoint on top, and the legend of the cycles' colours and the
// comparisons (drawGraphLegend). Returns the pixel row of
// capacitance 0 (where the "0" mark goes; may lie outside the area).
int drawGraph(Canvas& canvas, GraphScale& scale, const MeasurementState& m,
              const PlotOptions& options, int width, int height);

// The two halves of drawGraph. The first sets the smoothing factors and
// draws background, frame and grid, and lifts the pen; the second draws the
// chosen curves through drawPoint.
int drawPlotBackground(Canvas& canvas, GraphScale& scale, const MeasurementState& m,
                       const PlotOptions& options, int width, int height);
void drawCurves(Canvas& canvas, GraphScale& scale, const MeasurementState& m,
                const PlotOptions& options, int height);

// Plots one point (V, F) on a plot area `height` pixels high: smooths the
// value unless the pen is up, then moves the pen there (pen up) or draws a
// line to it in the curve colour. Takes constant time.
void drawPoint(Canvas& canvas, GraphScale& scale, double potential, double capacitance,
               const QColor& curve, int height, int lineWidth = 1);
