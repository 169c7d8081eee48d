/*
 * Picks a colour for each cycle of a measurement, and builds and places the graph's legend.
 * curveColourOf chooses among the single curve colour, the reference cycle's colour and a palette
 * shade from cycleColour. cycleLegend walks the chosen curves to list the cycles they show in
 * those same colours, and graphLegend appends the comparison entries. drawGraphLegend sizes the
 * legend, uses CornerInk to count the curve points in each corner's legend box, and draws the
 * legend in the corner with the fewest. legendSize and drawLegend share legendMetrics, so the
 * frame drawn matches the box placed.
 */
#include "graph/cycle_colours.h"

#include "graph/comparison_overlays.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The qualitative set of Okabe and Ito without its yellow, which a white
// background swallows, and without its black, which the reference cycle
// takes.
constexpr std::array<QRgb, 6> kQualitative = {0x0072B2, 0xD55E00, 0x009E73,
                                              0xCC79A7, 0xE69F00, 0x56B4E9};

// True only for the two reference graph types. Only then does the reference cycle get its own
// colour and legend text; otherwise it is coloured and named like any cycle.
bool referenceShown(const PlotOptions& o) {
    return o.curves.graphType == static_cast<int>(CurveType::RefNormal) ||
           o.curves.graphType == static_cast<int>(CurveType::RefDifference);
}

// The cycles the chosen curves hold points of, in order.
std::vector<int> shownCycles(const MeasurementState& m, const CurveChoice& choice) {
    std::vector<int> cycles;
    forEachIndexedCurvePoint(m, choice, [&cycles](int cycle, int, double, double) {
        // An entry is added only when a point's cycle differs from the last one added, so
        // consecutive points of one cycle list it once. Curves with no points give an empty list.
        if (cycles.empty() || cycles.back() != cycle)
            cycles.push_back(cycle);
    });
    return cycles;
}

constexpr int kSampleLength = 20; // the sample line before each text, pixels

} // namespace

QColor cycleColour(CyclePalette palette, int cycle, int cycleCount) {
    if (palette == CyclePalette::ColourBlindSafe) {
        // Cycles wrap round the six colours: cycle 1 takes the first colour and cycle 7 takes it
        // again. A cycle of 0 or below is treated as cycle 1.
        const int i = std::max(cycle - 1, 0) % static_cast<int>(kQualitative.size());
        return QColor::fromRgb(kQualitative[static_cast<size_t>(i)]);
    }
    // Blue from a light shade that still stands out on white to a dark one;
    // a lone cycle takes the middle shade.
    const int n = std::max(cycleCount, 1);
    // Cycle 1 maps to t = 0, the lightest shade, and cycle n to t = 1. With 5 cycles, cycle 3 gets
    // t = 0.5. Cycles outside 1..n are clamped to the ends, and a count of zero or less counts as
    // one.
    const double t = n == 1 ? 0.5 : std::clamp(double(cycle - 1) / (n - 1), 0.0, 1.0);
    // Hue and saturation stay fixed; lightness falls from 0.72 at t = 0 to 0.20 at t = 1, so cycle
    // 3 of 5 gets 0.46.
    return QColor::fromHslF(215.0 / 360.0, 0.9, 0.72 - 0.52 * t);
}

QColor referenceCycleColour(CyclePalette palette) {
    // Black is free in the colour-blind palette because the qualitative set leaves it out. The
    // light-to-dark palette takes a fixed colour that is also the second entry of that set.
    return palette == CyclePalette::ColourBlindSafe ? QColor(Qt::black) : QColor(0xD55E00);
}

QColor curveColourOf(const MeasurementState& m, const PlotOptions& o, int cycle) {
    if (!o.colourPerCycle)
        return o.curve;
    // The reference cycle takes its own colour only while a reference graph is shown. Under any
    // other graph type it is coloured by the palette like the rest.
    if (referenceShown(o) && cycle == o.curves.referenceCycle)
        return referenceCycleColour(o.palette);
    // Using the larger of cycleCount and cycleIndex means a cycleIndex past cycleCount still
    // spreads the shades over every cycle seen, instead of clamping the later ones to the darkest.
    return cycleColour(o.palette, cycle, std::max(m.cycleCount, m.cycleIndex));
}

std::vector<LegendEntry> cycleLegend(const MeasurementState& m, const PlotOptions& o) {
    std::vector<LegendEntry> entries;
    // Each entry's colour comes from curveColourOf, so the legend matches what a full redraw
    // draws. The entries' dash stays solid.
    for (const int c : shownCycles(m, o.curves)) {
        const bool reference = referenceShown(o) && c == o.curves.referenceCycle;
        const QString text =
            reference ? QCoreApplication::translate("CycleLegend", "Reference: cycle %1").arg(c)
                      : QCoreApplication::translate("CycleLegend", "Cycle %1").arg(c);
        entries.push_back({text, curveColourOf(m, o, c)});
    }
    return entries;
}

QRect legendBox(PlotCorner corner, QSize legendSize, QSize plotSize, int margin) {
    const bool left = corner == PlotCorner::TopLeft || corner == PlotCorner::BottomLeft;
    const bool top = corner == PlotCorner::TopLeft || corner == PlotCorner::TopRight;
    // Right and bottom corners are measured back from the far edge. A 100 x 40 legend with margin
    // 3 in the bottom right of a 600 x 400 plot starts at (497, 357).
    const int x = left ? margin : plotSize.width() - margin - legendSize.width();
    const int y = top ? margin : plotSize.height() - margin - legendSize.height();
    return QRect(QPoint(x, y), legendSize);
}

namespace {

// Fixes the order in which corners are tried, and the order of CornerInk's boxes and counts. Being
// first, the top right wins ties.
constexpr std::array<PlotCorner, 4> kCornerOrder = {
    PlotCorner::TopRight, PlotCorner::TopLeft, PlotCorner::BottomRight, PlotCorner::BottomLeft};

} // namespace

CornerInk::CornerInk(QSize legendSize, QSize plotSize, int margin)
    : legendSize_(legendSize), plotSize_(plotSize), margin_(margin) {
    for (size_t i = 0; i < kCornerOrder.size(); ++i) {
        const QRect box = legendBox(kCornerOrder[i], legendSize, plotSize, margin);
        // QRect's right() and bottom() are the last pixels inside, which matches the inclusive
        // test in add.
        boxes_[i] = {box.left(), box.top(), box.right(), box.bottom()};
    }
}

PlotCorner CornerInk::emptiest(const std::vector<QRect>& keepClear) const {
    PlotCorner best = kCornerOrder[0];
    // The value -1 marks that no corner has passed the keepClear test yet. The first corner to
    // pass is taken, and a later one replaces it only with strictly fewer points, so ties keep the
    // earlier corner. If every corner is excluded, the top right is returned.
    long long fewest = -1;
    for (size_t i = 0; i < kCornerOrder.size(); ++i) {
        // The box is rebuilt as a QRect so that it can be tested with intersects against the
        // rectangles to keep clear.
        const QRect box = legendBox(kCornerOrder[i], legendSize_, plotSize_, margin_);
        if (std::any_of(keepClear.begin(), keepClear.end(),
                        [&box](const QRect& r) { return r.intersects(box); }))
            continue;
        if (fewest < 0 || counts_[i] < fewest) {
            fewest = counts_[i];
            best = kCornerOrder[i];
        }
    }
    return best;
}

PlotCorner emptiestCorner(const std::vector<QPoint>& points, QSize legendSize, QSize plotSize,
                          int margin, const std::vector<QRect>& keepClear) {
    // Counts the points with the same CornerInk that drawGraphLegend feeds point by point, for
    // callers that already hold the points as pixels.
    CornerInk ink(legendSize, plotSize, margin);
    for (const QPoint& p : points)
        ink.add(p.x(), p.y());
    return ink.emptiest(keepClear);
}

namespace {

struct LegendMetrics {
    int pad = 0;
    int sample = 0;
    int textWidth = 0;
    int rowHeight = 0;
};

LegendMetrics legendMetrics(Canvas& canvas, const std::vector<LegendEntry>& entries,
                            int lineWidth) {
    LegendMetrics lm;
    // Padding and sample length scale with the line width, taken as at least 1: width 2 gives a
    // pad of 8 and a sample of 40 pixels. Text width and row height are the largest over all
    // entries, so all rows share one height.
    const int w = std::max(lineWidth, 1);
    lm.pad = 4 * w;
    lm.sample = kSampleLength * w;
    for (const LegendEntry& e : entries) {
        const QSize size = canvas.textSize(e.text);
        lm.textWidth = std::max(lm.textWidth, size.width());
        lm.rowHeight = std::max(lm.rowHeight, size.height());
    }
    return lm;
}

} // namespace

QSize legendSize(Canvas& canvas, const std::vector<LegendEntry>& entries, int lineWidth) {
    const LegendMetrics lm = legendMetrics(canvas, entries, lineWidth);
    // Width is pad, sample, pad, widest text, pad; height is one row per entry between two pads.
    // With no entries the box is still three pads plus a sample wide and two pads high.
    return QSize(lm.pad + lm.sample + lm.pad + lm.textWidth + lm.pad,
                 lm.pad + lm.rowHeight * static_cast<int>(entries.size()) + lm.pad);
}

void drawLegend(Canvas& canvas, const std::vector<LegendEntry>& entries, QPoint at, int lineWidth,
                const QColor& background) {
    const LegendMetrics lm = legendMetrics(canvas, entries, lineWidth);
    const QSize size = legendSize(canvas, entries, lineWidth);
    const int w = std::max(lineWidth, 1);
    canvas.setPen(kGridColor, w, PenStyle::Solid);
    canvas.setBrush(background);
    // The frame uses the size that legendSize gives, so it fills exactly the box that
    // drawGraphLegend placed.
    canvas.rectangle(at.x(), at.y(), at.x() + size.width(), at.y() + size.height());
    int y = at.y() + lm.pad;
    for (const LegendEntry& e : entries) {
        // The sample runs through the middle of the row at twice the line width, and its dash
        // lengths are scaled by the same factor.
        const int lineY = y + lm.rowHeight / 2;
        DashedCanvas sample(canvas, e.dash, 2 * w);
        sample.setPen(e.colour, 2 * w, PenStyle::Solid);
        sample.moveTo(at.x() + lm.pad, lineY);
        sample.lineTo(at.x() + lm.pad + lm.sample, lineY);
        canvas.setPen(Qt::black, w, PenStyle::Solid);
        // The text starts after the sample and two pads, in black with the thin pen.
        canvas.text(at.x() + 2 * lm.pad + lm.sample, y, e.text);
        y += lm.rowHeight;
    }
}

std::vector<LegendEntry> graphLegend(const MeasurementState& m, const PlotOptions& o) {
    std::vector<LegendEntry> entries;
    // Cycle entries appear only when each cycle has its own colour, so the legend may hold
    // comparisons alone, or nothing.
    if (o.colourPerCycle)
        entries = cycleLegend(m, o);
    if (o.comparisons) {
        const std::vector<LegendEntry> others = comparisonLegend(*o.comparisons);
        entries.insert(entries.end(), others.begin(), others.end());
    }
    return entries;
}

void drawGraphLegend(Canvas& canvas, const GraphScale& s, const MeasurementState& m,
                     const PlotOptions& o, int width, int height) {
    const std::vector<LegendEntry> entries = graphLegend(m, o);
    if (entries.empty())
        return;
    const QSize legend = legendSize(canvas, entries, o.lineWidth);

    // Where the curves lie, as plotted without smoothing: near enough to
    // tell an empty corner from a full one.
    const QSize plot(width, height);
    // The margin grows with the line width: three pixels at width 1, nine at width 3.
    const int margin = 3 * std::max(o.lineWidth, 1);
    CornerInk ink(legend, plot, margin);
    const auto gather = [&](double potential, double value) {
        // Values are mapped to plot pixels with y flipped, so larger values lie higher. Non-finite
        // results, and results past kPixelLimit, are dropped before lround and the int cast.
        const double x = (potential - s.potAxisMin) * s.potScale;
        const double y = (value - s.capAxisMin) * s.capScale;
        if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < kPixelLimit &&
            std::abs(y) < kPixelLimit)
            ink.add(static_cast<int>(std::lround(x)), height - static_cast<int>(std::lround(y)));
    };
    forEachCurvePoint(m, o.curves, gather);
    if (o.comparisons) {
        // A comparison weighs in by a sample of its points, at most
        // kSampledPoints of them.
        constexpr long long kSampledPoints = 16384;
        for (const ComparisonCurve& c : *o.comparisons) {
            const MeasurementState& other = c.measurement;
            const long long points =
                static_cast<long long>(other.cycleIndex) * (other.pointsPerCycle + 1);
            const long long stride = std::max(points / kSampledPoints, 1LL);
            long long skip = 0;
            forEachCurvePoint(other, o.curves, [&](double potential, double value) {
                // skip counts down the points to leave out. The first point is gathered, then
                // stride - 1 points are skipped before the next one is gathered.
                if (skip-- > 0)
                    return;
                skip = stride - 1;
                gather(potential, value);
            });
        }
    }
    // No rectangle is kept clear here, so only the point counts and the tie order decide the
    // corner.
    const QRect box = legendBox(ink.emptiest(), legend, plot, margin);
    drawLegend(canvas, entries, box.topLeft(), o.lineWidth, o.background);
}
