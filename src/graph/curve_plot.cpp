#include "graph/curve_plot.h"

#include "core/nearest.h"
#include "graph/comparison_overlays.h"
#include "graph/cycle_colours.h"
#include "graph/grid.h"
#include "graph/smoothing.h"

namespace {

double clampPixel(double v) {
    if (v > kPixelLimit)
        v = kPixelLimit;
    if (!(v >= -kPixelLimit))
        v = -kPixelLimit;
    return v;
}

// Nearest for a value already within the pixel bound: adding and removing
// 1.5 * 2^52 leaves the double rounded to a whole number in the current
// (nearest, ties to even) rounding mode, which is what nearest() gives, at a
// fraction of its cost; the curve takes this for every point it draws. (The
// build does not allow the compiler to reassociate floating-point sums.)
int nearestPixel(double v) {
    constexpr double kRound = 6755399441055744.0; // 1.5 * 2^52
    return static_cast<int>((v + kRound) - kRound);
}

} // namespace

void drawPoint(Canvas& canvas, GraphScale& s, double potential, double capacitance,
               const QColor& curve, int height, int lineWidth) {
    const double x = clampPixel((potential - s.potAxisMin) * s.potScale);
    double v = capacitance;
    if (!s.penUp)
        v = smoothStep(s.smoothedValue, capacitance, s.dampingFactor, s.dampingComplement);
    s.smoothedValue = v;
    const double y = clampPixel((v - s.capAxisMin) * s.capScale);
    canvas.setPen(curve, lineWidth, PenStyle::Solid);
    const int px = nearestPixel(x);
    const int py = height - nearestPixel(y);
    if (s.penUp)
        canvas.moveTo(px, py);
    else
        canvas.lineTo(px, py);
    s.penUp = false;
}

int drawPlotBackground(Canvas& canvas, GraphScale& s, const MeasurementState& m,
                       const PlotOptions& o, int width, int height) {
    s.dampingFactor = smoothingFactor(o.dampingText, o.dampingUnit, m.pointPeriod);
    s.dampingComplement = 1 - s.dampingFactor;

    const int w = o.lineWidth;
    canvas.setPen(Qt::black, w, PenStyle::Solid);
    canvas.setBrush(o.background);
    canvas.rectangle(0, 0, width, height);

    canvas.setPen(kGridColor, w, PenStyle::Dot);
    const int zeroRow = nearest(s.capAxisMax * s.capScale);

    for (const GridLine& line : gridLines(s.capAxisMin, s.capAxisMax, s.capScale, height, false)) {
        const int y = height - line.offset;
        canvas.setPen(kGridColor, w, line.solid ? PenStyle::Solid : PenStyle::Dot);
        canvas.moveTo(0, y);
        canvas.lineTo(width, y);
    }
    for (const GridLine& line : gridLines(s.potAxisMin, s.potAxisMax, s.potScale, width, true)) {
        const int x = line.offset;
        canvas.setPen(kGridColor, w, line.solid ? PenStyle::Solid : PenStyle::Dot);
        canvas.moveTo(x, 0);
        if (x > 0)
            canvas.lineTo(x, height);
    }
    s.penUp = true;
    return zeroRow;
}

void drawCurves(Canvas& canvas, GraphScale& s, const MeasurementState& m, const PlotOptions& o,
                int height) {
    if (!o.colourPerCycle) {
        forEachCurvePoint(m, o.curves, [&](double potential, double value) {
            drawPoint(canvas, s, potential, value, o.curve, height, o.lineWidth);
        });
        return;
    }
    // One polyline still, so that smoothing runs on across cycles as it
    // does in one colour; each segment takes the colour of the cycle it
    // leads into.
    int colourCycle = -1;
    QColor colour;
    forEachIndexedCurvePoint(m, o.curves, [&](int cycle, int, double potential, double value) {
        if (cycle != colourCycle) {
            colourCycle = cycle;
            colour = curveColourOf(m, o, cycle);
        }
        drawPoint(canvas, s, potential, value, colour, height, o.lineWidth);
    });
}

int drawGraph(Canvas& canvas, GraphScale& s, const MeasurementState& m, const PlotOptions& o,
              int width, int height) {
    const int zeroRow = drawPlotBackground(canvas, s, m, o, width, height);
    drawComparisons(canvas, s, o, height);
    drawCurves(canvas, s, m, o, height);
    drawGraphLegend(canvas, s, m, o, width, height);
    return zeroRow;
}
