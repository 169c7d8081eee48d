#pragma once

#include "graph/canvas.h"
#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <memory>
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

// Calls visit(potential, value) for every point of the chosen curves, in
// plotting order: cycle by cycle, point by point, one polyline over all.
// "Normal" gives C[c][k], "Difference" C[c][N-k] - C[c][k] over the rising
// half, the two "Ref" types the same less the reference cycle's. Only
// recorded points are read (measurement_state.h): a value some cell of which
// holds no measured point is left out. Cycles and reference cycles outside
// the table, and a choice with no item, give no points.
// forEachIndexedCurvePoint also names each point: visit(cycle, point,
// potential, value), `point` the column of the sweep the value belongs to.
template <class Visit>
void forEachIndexedCurvePoint(const MeasurementState& m, const CurveChoice& choice, Visit&& visit) {
    if (m.pointIndex == 0)
        return;
    int first = 0;
    int last = 0;
    switch (choice.selection) {
    case static_cast<int>(CurveSelection::AllCycles):
        first = 1;
        last = m.cycleIndex;
        break;
    case static_cast<int>(CurveSelection::LastCycle):
        first = last = m.cycleIndex;
        break;
    case static_cast<int>(CurveSelection::SelectedCycle):
        first = last = choice.selectedCycle;
        break;
    default:
        return;
    }
    const int rows = static_cast<int>(m.capacitanceTable.size());
    first = std::max(first, 1);
    last = std::min(last, rows - 1);
    const int n = m.pointsPerCycle;
    if (n < 0)
        return;
    bool half = false;
    bool ref = false;
    switch (choice.graphType) {
    case static_cast<int>(CurveType::Normal):
        break;
    case static_cast<int>(CurveType::Difference):
        half = true;
        break;
    case static_cast<int>(CurveType::RefNormal):
        ref = true;
        break;
    case static_cast<int>(CurveType::RefDifference):
        half = ref = true;
        break;
    default:
        return;
    }
    const std::vector<double>* refRow = nullptr;
    int refColumns = 0;
    if (ref) {
        if (choice.referenceCycle < 1 || choice.referenceCycle >= rows)
            return;
        refRow = &m.capacitanceTable[static_cast<size_t>(choice.referenceCycle)];
        refColumns = recordedColumns(m, choice.referenceCycle);
    }
    const int kLast = half ? n / 2 : n;
    for (int c = first; c <= last; ++c) {
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(c)];
        // A value is drawn only where every cell it takes holds a measured
        // point: the rising half of a cycle is recorded before its falling
        // half, so a difference of the cycle being measured (or of a run
        // that ended by itself, whose final point is not recorded) begins
        // where both halves are.
        int columns = recordedColumns(m, c);
        if (ref)
            columns = std::min(columns, refColumns);
        for (int k = 0; k <= kLast && k < columns; ++k) {
            const size_t uk = static_cast<size_t>(k);
            const size_t mirror = static_cast<size_t>(n - k);
            if (half && n - k >= columns)
                continue;
            double v;
            if (!half && !ref)
                v = row[uk];
            else if (half && !ref)
                v = row[mirror] - row[uk];
            else if (!half)
                v = row[uk] - (*refRow)[uk];
            else
                v = ((row[mirror] - row[uk]) - (*refRow)[mirror]) + (*refRow)[uk];
            visit(c, k, m.sweepPotentials[uk], v);
        }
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

// Pixel coordinates of the plot are kept within this bound before they are
// made whole pixels.
inline constexpr double kPixelLimit = 100000;
