/*
 * Manages measurements drawn beside the held one. Each place among the comparisons gets a colour
 * and a dash, both cycling through fixed tables. ComparisonSet never edits a list it has handed
 * out: add copies the list and appends, and clear drops it. The legend and drawing functions read
 * such a list. Each comparison is drawn through a copy of the scale, with its own smoothing, and a
 * dashing wrapper around the canvas.
 */
#include "graph/comparison_overlays.h"

#include "graph/smoothing.h"

#include <array>

namespace {

// Dark enough to read on white, none of them the blue of the single curve
// colour or of the palettes' blues.
constexpr std::array<QRgb, kMaxComparisons> kComparisonColours = {
    0xCC3311, 0x009988, 0xEE7733, 0xAA3377, 0x228833, 0x882255, 0x666666, 0x997700};

// Long dashes, short dashes, dash-dot and dash-dot-dot; none of them the
// grid's dots.
const std::array<DashPattern, 4> kComparisonDashes = {DashPattern{{10, 4}}, DashPattern{{4, 4}},
                                                      DashPattern{{10, 3, 2, 3}},
                                                      DashPattern{{10, 3, 2, 3, 2, 3}}};

} // namespace

QColor comparisonColour(int index) {
    // Negative places count as 0, and later ones wrap: place 9 takes colour 1 (9 % 8) and dash 1
    // (9 % 4).
    const size_t i = static_cast<size_t>(index < 0 ? 0 : index) % kComparisonColours.size();
    return QColor::fromRgb(kComparisonColours[i]);
}

DashPattern comparisonDash(int index) {
    const size_t i = static_cast<size_t>(index < 0 ? 0 : index) % kComparisonDashes.size();
    return kComparisonDashes[i];
}

bool ComparisonSet::add(const QString& name, MeasurementState measurement) {
    if (full())
        return false;
    // Copying instead of appending in place leaves every list already given out by curves()
    // untouched.
    auto next = curves_ ? std::make_shared<std::vector<ComparisonCurve>>(*curves_)
                        : std::make_shared<std::vector<ComparisonCurve>>();
    // The place is the count before adding, so the first comparison gets colour 0 and the long
    // dash.
    const int index = static_cast<int>(next->size());
    next->push_back({name, std::move(measurement), comparisonColour(index), comparisonDash(index)});
    curves_ = std::move(next);
    return true;
}

void ComparisonSet::clear() {
    curves_.reset();
}

std::vector<LegendEntry> comparisonLegend(const std::vector<ComparisonCurve>& curves) {
    std::vector<LegendEntry> entries;
    entries.reserve(curves.size());
    for (const ComparisonCurve& c : curves)
        entries.push_back({c.name, c.colour, c.dash});
    return entries;
}

void drawComparison(Canvas& canvas, const GraphScale& scale, const PlotOptions& o,
                    const ComparisonCurve& c, int height) {
    // A copy, so the caller's smoothing and pen state stay as they were.
    GraphScale s = scale;
    s.dampingFactor = smoothingFactor(o.dampingText, o.dampingUnit, c.measurement.pointPeriod);
    s.dampingComplement = 1 - s.dampingFactor;
    // The pen starts up so the curve begins a polyline of its own instead of joining earlier
    // drawing.
    s.penUp = true;
    DashedCanvas dashed(canvas, c.dash, o.lineWidth);
    forEachCurvePoint(c.measurement, o.curves, [&](double potential, double value) {
        drawPoint(dashed, s, potential, value, c.colour, height, o.lineWidth);
    });
}

void drawComparisons(Canvas& canvas, const GraphScale& scale, const PlotOptions& o, int height) {
    // The list pointer is null when no comparisons are held.
    if (!o.comparisons)
        return;
    for (const ComparisonCurve& c : *o.comparisons)
        drawComparison(canvas, scale, o, c, height);
}
