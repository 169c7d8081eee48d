/*
 * Draws the measured curves. curveRule turns the control choices into the cycles and columns
 * drawn, and sweepColumns maps sweep columns to pixel columns and groups neighbours that share
 * one. drawCurves smooths every point along one polyline over all cycles and hands each pixel
 * column to a ColumnReducer. drawPlotBackground must run first: it sets the damping factors and
 * lifts the pen, so the curve's first point is placed unsmoothed. The GraphScale carries
 * smoothedValue and penUp between calls, so drawPoint can extend the curve after a full redraw.
 */
#include "graph/curve_plot.h"

#include "core/nearest.h"
#include "graph/comparison_overlays.h"
#include "graph/cycle_colours.h"
#include "graph/grid.h"
#include "graph/smoothing.h"

SweepColumns sweepColumns(const MeasurementState& m, const CurveRule& rule, const PixelMap& map) {
    // The largest end over the drawn cycles, so one table serves every cycle; no cycles give empty
    // tables.
    int end = 0;
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c)
        end = std::max(end, rule.columns(m, c).second);
    SweepColumns columns;
    columns.pixel.resize(static_cast<size_t>(end));
    columns.runEnd.resize(static_cast<size_t>(end));
    for (int k = 0; k < end; ++k)
        columns.pixel[static_cast<size_t>(k)] =
            map.column(m.sweepPotentials[static_cast<size_t>(k)]);
    // Walked backwards so each column can copy its right neighbour's run end when both share a
    // pixel: pixels 3, 3, 4, 4, 4, 5 give run ends 2, 2, 5, 5, 5, 6. Only adjacent columns join,
    // so a sweep that returns to a pixel starts a new run.
    for (int k = end - 1; k >= 0; --k) {
        const size_t uk = static_cast<size_t>(k);
        columns.runEnd[uk] = k + 1 < end && columns.pixel[uk + 1] == columns.pixel[uk]
                                 ? columns.runEnd[uk + 1]
                                 : k + 1;
    }
    return columns;
}

CurveRule curveRule(const MeasurementState& m, const CurveChoice& choice) {
    CurveRule r; // no cycles
    // The default rule has lastCycle 0 below firstCycle 1, so every loop over its cycles does
    // nothing.
    if (m.pointIndex == 0 || m.pointsPerCycle < 0)
        return r;
    int first = 0;
    int last = 0;
    // The choices are ints, so -1 for no item, or any other unknown value, falls to default and
    // gives no cycles.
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
        return r;
    }
    switch (choice.graphType) {
    case static_cast<int>(CurveType::Normal):
        break;
    case static_cast<int>(CurveType::Difference):
        r.half = true;
        break;
    case static_cast<int>(CurveType::RefNormal):
        r.ref = true;
        break;
    case static_cast<int>(CurveType::RefDifference):
        r.half = r.ref = true;
        break;
    default:
        return r;
    }
    const int rows = static_cast<int>(m.capacitanceTable.size());
    if (r.ref) {
        // Row 0 is never a cycle; a reference outside 1 .. rows - 1 gives no curve instead of
        // reading outside the table.
        if (choice.referenceCycle < 1 || choice.referenceCycle >= rows)
            return r;
        r.refRow = &m.capacitanceTable[static_cast<size_t>(choice.referenceCycle)];
        r.refColumns = recordedColumns(m, choice.referenceCycle);
    }
    r.pointsPerCycle = m.pointsPerCycle;
    // Clamps to the table: a selected cycle of 0 gives firstCycle 1 and lastCycle 0, so nothing is
    // drawn; one past the last row likewise.
    r.firstCycle = std::max(first, 1);
    r.lastCycle = std::min(last, rows - 1);
    return r;
}

void drawPoint(Canvas& canvas, GraphScale& s, double potential, double capacitance,
               const QColor& curve, int height, int lineWidth) {
    const PixelMap map(s, height);
    double v = capacitance;
    // The first point after the pen is lifted is taken as it is and starts the smoothing chain.
    if (!s.penUp)
        v = smoothStep(s.smoothedValue, capacitance, s.dampingFactor, s.dampingComplement);
    s.smoothedValue = v;
    canvas.setPen(curve, lineWidth, PenStyle::Solid);
    const int px = map.column(potential);
    const int py = map.row(v);
    if (s.penUp)
        canvas.moveTo(px, py);
    else
        canvas.lineTo(px, py);
    s.penUp = false;
}

int drawPlotBackground(Canvas& canvas, GraphScale& s, const MeasurementState& m,
                       const PlotOptions& o, int width, int height) {
    // The complement is kept so the smoothing loops need not compute 1 - factor for every point.
    s.dampingFactor = smoothingFactor(o.dampingText, o.dampingUnit, m.pointPeriod);
    s.dampingComplement = 1 - s.dampingFactor;

    const int w = o.lineWidth;
    canvas.setPen(Qt::black, w, PenStyle::Solid);
    canvas.setBrush(o.background);
    canvas.rectangle(0, 0, width, height);

    canvas.setPen(kGridColor, w, PenStyle::Dot);
    const int zeroRow = nearest(s.capAxisMax * s.capScale);

    for (const GridLine& line : gridLines(s.capAxisMin, s.capAxisMax, s.capScale, height, false)) {
        // Grid offsets count up from the bottom edge; canvas rows count down from the top.
        const int y = height - line.offset;
        canvas.setPen(kGridColor, w, line.solid ? PenStyle::Solid : PenStyle::Dot);
        canvas.moveTo(0, y);
        canvas.lineTo(width, y);
    }
    for (const GridLine& line : gridLines(s.potAxisMin, s.potAxisMax, s.potScale, width, true)) {
        const int x = line.offset;
        canvas.setPen(kGridColor, w, line.solid ? PenStyle::Solid : PenStyle::Dot);
        canvas.moveTo(x, 0);
        // A line at column 0 is not drawn, though the pen still moves there.
        if (x > 0)
            canvas.lineTo(x, height);
    }
    // The next curve starts a new polyline with an unsmoothed first point.
    s.penUp = true;
    return zeroRow;
}

void drawCurves(Canvas& canvas, GraphScale& s, const MeasurementState& m, const PlotOptions& o,
                int height) {
    // Every point as drawPoint plots it, smoothing on along the one
    // polyline over all cycles, with the pen set once for a curve and each
    // pixel column handed over at once.
    const CurveRule rule = curveRule(m, o.curves);
    const PixelMap map(s, height);
    const SweepColumns sweep = sweepColumns(m, rule, map);
    // Sized for the longest cycle and reused, indexed by sweep column.
    std::vector<int> rows(sweep.pixel.size()); // of the cycle being drawn
    ColumnReducer columns(canvas, s.penUp);
    const double factor = s.dampingFactor;
    const double complement = s.dampingComplement;
    double smoothed = s.smoothedValue;
    // Only the first point of the first cycle drawn is raw when the pen is up; after that the
    // chain goes on across cycles.
    bool penUp = s.penUp;
    bool penSet = false;
    for (int c = rule.firstCycle; c <= rule.lastCycle; ++c) {
        const auto [begin, end] = rule.columns(m, c);
        if (begin >= end)
            continue;
        // With a colour for each cycle, the segment into a cycle takes its
        // colour.
        if (!penSet || o.colourPerCycle) {
            columns.close();
            canvas.setPen(o.colourPerCycle ? curveColourOf(m, o, c) : o.curve, o.lineWidth,
                          PenStyle::Solid);
            penSet = true;
        }
        // First the rows of the cycle's points, which the smoothing chains
        // one to the next, then the points column by column.
        rule.withValues(m.capacitanceTable[static_cast<size_t>(c)], [&](auto valueOf) {
            double value = smoothed;
            int k = begin;
            // A cycle's first point continues the smoothing from the cycle before, unless the pen
            // was up.
            value = penUp ? valueOf(k) : smoothStep(value, valueOf(k), factor, complement);
            rows[static_cast<size_t>(k)] = map.row(value);
            for (++k; k < end; ++k) {
                value = smoothStep(value, valueOf(k), factor, complement);
                rows[static_cast<size_t>(k)] = map.row(value);
            }
            smoothed = value;
        });
        penUp = false;
        const int* row = rows.data();
        // Each pass takes one run of sweep columns in a single pixel column, cut at the cycle's
        // end. A single point goes over as a plain point; more go as first, lowest, highest and
        // last row.
        for (int k = begin; k < end;) {
            const int x = sweep.pixel[static_cast<size_t>(k)];
            const int runEnd = std::min(end, sweep.runEnd[static_cast<size_t>(k)]);
            const int first = row[k];
            if (runEnd - k == 1) {
                columns.point(x, first);
            } else {
                int low = first, high = first;
                for (int j = k + 1; j < runEnd; ++j) {
                    low = std::min(low, row[j]);
                    high = std::max(high, row[j]);
                }
                columns.points(x, first, low, high, row[runEnd - 1]);
            }
            k = runEnd;
        }
    }
    // Hands over the last open column.
    columns.close();
    // Written back so that drawPoint goes on smoothing from the curve's last point; with no cycle
    // drawn, both stay as they were.
    s.smoothedValue = smoothed;
    s.penUp = penUp;
}

int drawGraph(Canvas& canvas, GraphScale& s, const MeasurementState& m, const PlotOptions& o,
              int width, int height) {
    const int zeroRow = drawPlotBackground(canvas, s, m, o, width, height);
    drawComparisons(canvas, s, o, height);
    drawCurves(canvas, s, m, o, height);
    drawGraphLegend(canvas, s, m, o, width, height);
    return zeroRow;
}
