/*
 * Turns the limits of the two graph axes into numbers and titles and finds room for them around
 * the plot. axisDecimals picks one decimal count per axis from the shared grid step and the
 * limits. axisTicks and axisEndLabels both use it, so every number of an axis, ends included,
 * reads alike. graphAxisDecoration gathers the ticks and titles of both axes. placeAxisTexts then
 * positions them using sizes measured by the canvas: titles first, then the potential row, then
 * the capacitance column. Each placed box joins one list of taken boxes that later texts must
 * avoid, and drawPlacedTexts writes the result.
 */
#include "graph/axis_numbers.h"

#include "core/fixed_notation.h"
#include "graph/grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Potentials are held in volts; dividing by this gives mV, for example 0.25 V becomes 250.
constexpr double kMillivolt = 1e-3; // potentials are shown in mV

// index is the multiple of the grid step the text stands for, and it decides which texts survive
// thinning.
struct Candidate {
    QRect box;
    QString text;
    double index;
};

// The candidates at every k-th line, counted from 0, for the smallest k of
// 1, 2, 5, 10, 20, 50... whose texts keep `spacing` pixels apart along the
// axis (`horizontal`: side by side).
std::vector<Candidate> thinned(const std::vector<Candidate>& all, int spacing, bool horizontal) {
    // k runs through powers of ten and f through 1, 2 and 5, so every tries 1, 2, 5, 10, 20, 50
    // and so on.
    for (double k = 1; k < 1e18; k *= 10) {
        for (double f : {1.0, 2.0, 5.0}) {
            const double every = k * f;
            std::vector<Candidate> kept;
            for (const Candidate& c : all) {
                // Indices are whole multiples, so the test is exact, and index 0 is always kept.
                // With every 5, indices 0 to 12 keep 0, 5 and 10.
                if (std::fmod(c.index, every) == 0)
                    kept.push_back(c);
            }
            bool apart = true;
            // Each kept box is widened by spacing along the axis only and checked against every
            // later one. With spacing 0, only boxes that actually overlap fail.
            for (size_t i = 0; i < kept.size() && apart; ++i) {
                const QRect grown = horizontal ? kept[i].box.adjusted(-spacing, 0, spacing, 0)
                                               : kept[i].box.adjusted(0, -spacing, 0, spacing);
                for (size_t j = i + 1; j < kept.size() && apart; ++j)
                    apart = !grown.intersects(kept[j].box);
            }
            if (apart)
                return kept;
        }
    }
    return {};
}

} // namespace

QString potentialAxisTitle() {
    return QStringLiteral("E / mV");
}

QString capacitanceAxisTitle(bool difference, const QString& unitName) {
    return (difference ? QStringLiteral("\u0394C / ") : QStringLiteral("C / ")) + unitName;
}

bool showsDifference(int graphType) {
    return graphType != 0;
}

int axisDecimals(double axisMin, double axisMax, double unitFactor) {
    if (!(unitFactor > 0) || !std::isfinite(unitFactor))
        return 0;
    const GridStep g = gridStep(axisMin, axisMax);
    if (!g.valid)
        return 0;
    // The step in the display unit, made positive because the axis may run in either order.
    const double step = std::fabs(g.step / unitFactor);
    const int least = stepDecimals(step);
    constexpr int kBeyondTheStep = 3;
    int d = least;
    // For example, if least is 1 and a limit is 12.35, then 123.5 has a fraction and needed
    // becomes 2, and 1235 is whole. At most least + 3 is reached.
    for (const double limit : {axisMin / unitFactor, axisMax / unitFactor}) {
        // The decimals at which the limit is written as it is, to a rounding
        // error of the double that holds it.
        const double tolerance = 1e-9 * std::max(std::fabs(limit), step);
        int needed = least;
        double scaled = limit * std::pow(10.0, least);
        while (needed < least + kBeyondTheStep &&
               std::fabs(scaled - std::nearbyint(scaled)) > tolerance * std::pow(10.0, needed)) {
            ++needed;
            scaled *= 10;
        }
        d = std::max(d, needed);
    }
    // No axis is written with more than 15 decimals.
    return std::min(d, 15);
}

QString axisNumberText(double value, double axisMin, double axisMax, double unitFactor) {
    return fixedText(value / unitFactor, axisDecimals(axisMin, axisMax, unitFactor));
}

std::vector<AxisTick> axisTicks(double axisMin, double axisMax, double pixelsPerUnit, int extent,
                                double unitFactor) {
    std::vector<AxisTick> ticks;
    if (!(unitFactor > 0) || !std::isfinite(unitFactor))
        return ticks;
    const std::vector<GridLine> lines = gridLines(axisMin, axisMax, pixelsPerUnit, extent, true);
    if (lines.empty())
        return ticks;
    const int d = axisDecimals(axisMin, axisMax, unitFactor);
    // The value of a line is index × step in SI units, divided into the display unit.
    for (const GridLine& line : lines)
        ticks.push_back(
            AxisTick{line.offset, line.index, fixedText(line.index * line.step / unitFactor, d)});
    return ticks;
}

AxisLabels axisEndLabels(const GraphScale& s, const AxisLabels& typed) {
    AxisLabels labels = typed;
    // A limit caption is replaced only when its axis has a grid. The capacitance axis also needs a
    // positive factor, because axisNumberText divides by it.
    if (gridStep(s.potAxisMin, s.potAxisMax).valid) {
        labels.potMin = axisNumberText(s.potAxisMin, s.potAxisMin, s.potAxisMax, kMillivolt);
        labels.potMax = axisNumberText(s.potAxisMax, s.potAxisMin, s.potAxisMax, kMillivolt);
    }
    if (gridStep(s.capAxisMin, s.capAxisMax).valid && s.capUnitFactor > 0) {
        labels.capMin = axisNumberText(s.capAxisMin, s.capAxisMin, s.capAxisMax, s.capUnitFactor);
        labels.capMax = axisNumberText(s.capAxisMax, s.capAxisMin, s.capAxisMax, s.capUnitFactor);
    }
    return labels;
}

AxisDecoration graphAxisDecoration(const GraphScale& s, const QRect& plot, double potScale,
                                   double capScale, const QString& capacitanceTitle) {
    AxisDecoration d;
    d.plot = plot;
    // Potential numbers run along the plot's width and capacitance numbers along its height.
    d.potentialTicks = axisTicks(s.potAxisMin, s.potAxisMax, potScale, plot.width(), kMillivolt);
    d.capacitanceTicks =
        axisTicks(s.capAxisMin, s.capAxisMax, capScale, plot.height(), s.capUnitFactor);
    d.potentialTitle = potentialAxisTitle();
    d.capacitanceTitle = capacitanceTitle;
    return d;
}

bool coversNone(const QRect& box, const std::vector<QRect>& others) {
    return std::none_of(others.begin(), others.end(),
                        [&](const QRect& r) { return r.intersects(box); });
}

std::vector<PlacedText> placeAxisTexts(Canvas& canvas, const AxisDecoration& d) {
    std::vector<PlacedText> placed;
    // The texts of keepClear start the list, so nothing placed here covers them.
    std::vector<QRect> taken = d.keepClear;
    const QRect surface(QPoint(0, 0), d.surface);
    const int plotBottom = d.plot.y() + d.plot.height();
    // The height of one line of numbers, used to leave a row for them below the plot and to space
    // them apart.
    const int numberHeight = canvas.textSize(QStringLiteral("0")).height();
    auto keep = [&](const QRect& box, const QString& text) {
        placed.push_back(PlacedText{box, text});
        taken.push_back(box);
    };
    // Keeps a box's left edge between 0 and the surface width minus its width. A text wider than
    // the surface starts at 0.
    auto clampX = [&](int x, int width) {
        return std::max(0, std::min(x, d.surface.width() - width));
    };

    if (!d.capacitanceTitle.isEmpty()) {
        // Above the plot's left end; where a text already written reaches
        // down there (a long description on a page), above its right end,
        // then inside its top left corner: an axis without its unit would
        // leave every number on it unread.
        const QSize size = canvas.textSize(d.capacitanceTitle);
        const int above = std::max(0, d.plot.y() - d.gapY - size.height());
        const QRect candidates[] = {
            QRect(QPoint(clampX(d.plot.x(), size.width()), above), size),
            QRect(QPoint(clampX(d.plot.x() + d.plot.width() - size.width(), size.width()), above),
                  size),
            QRect(QPoint(clampX(d.plot.x() + d.gapX + 1, size.width()), d.plot.y() + d.gapY + 1),
                  size)};
        // The first candidate that is clear of the taken boxes wins; when none is clear, the title
        // is left out.
        for (const QRect& box : candidates)
            if (coversNone(box, taken)) {
                keep(box, d.capacitanceTitle);
                break;
            }
    }
    const int rowTop = plotBottom + d.gapY;
    if (!d.potentialTitle.isEmpty()) {
        const QSize size = canvas.textSize(d.potentialTitle);
        int y = rowTop + numberHeight;
        // When there is no room for a second row, the title falls back into the number row.
        if (y + size.height() > d.surface.height())
            y = rowTop; // no room for a row of its own
        const QRect box(
            QPoint(clampX(d.plot.x() + (d.plot.width() - size.width()) / 2, size.width()), y),
            size);
        if (coversNone(box, taken))
            keep(box, d.potentialTitle);
    }

    // Numbers must also stay clear of the titles already kept, so a number gives way to a title.
    auto fits = [&](const QRect& box) { return surface.contains(box) && coversNone(box, taken); };
    // Side by side, numbers keep about half a line's height apart; one above
    // the other, they only must not touch. The row goes first: where the
    // axes meet, the column gives way to it.
    std::vector<Candidate> row;
    for (const AxisTick& t : d.potentialTicks) {
        const QSize size = canvas.textSize(t.text);
        const QRect box(QPoint(d.plot.x() + t.offset - size.width() / 2, rowTop), size);
        if (fits(box))
            row.push_back(Candidate{box, t.text, t.index});
    }
    // The spacing is at least 1 pixel, so even a tiny font keeps the row's numbers apart.
    for (const Candidate& c : thinned(row, std::max(numberHeight / 2, 1), true))
        keep(c.box, c.text);
    std::vector<Candidate> column;
    for (const AxisTick& t : d.capacitanceTicks) {
        const QSize size = canvas.textSize(t.text);
        // The right edge sits gapX left of the plot, and the box is centred on a line measured up
        // from the plot's bottom.
        const QRect box(
            QPoint(d.plot.x() - d.gapX - size.width(), plotBottom - t.offset - size.height() / 2),
            size);
        // The row is already in taken, so where the axes meet, the column's numbers are the ones
        // dropped.
        if (fits(box))
            column.push_back(Candidate{box, t.text, t.index});
    }
    for (const Candidate& c : thinned(column, 0, false))
        keep(c.box, c.text);
    return placed;
}

void drawPlacedTexts(Canvas& canvas, const std::vector<PlacedText>& texts, const QColor& color) {
    canvas.setPen(color, 1, PenStyle::Solid);
    // Each text is written at its box's top-left corner, in the pen set above.
    for (const PlacedText& t : texts)
        canvas.text(t.box.x(), t.box.y(), t.text);
}
