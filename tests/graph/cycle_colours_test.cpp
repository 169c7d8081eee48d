/*
 * Checks per-cycle colouring of the graph: the colours the palette function returns, the legend's
 * texts, colours and corner, the pixels a raster drawing leaves in each colour, and the PNG and
 * SVG pictures. Helpers build a synthetic measurement of stacked humps and per-cycle plot options.
 * They draw the result either on a RasterCanvas, for pixel counting, or on a RecordingCanvas, to
 * collect the drawn texts. Pixel colours are counted with alpha forced opaque, so they can be
 * compared with QColor::rgb() values.
 */
#include "graph/cycle_colours.h"
#include "graph/graph_export.h"
#include "graph/raster_canvas.h"
#include "graph/recording_canvas.h"
#include "scaled_axes.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Plot size in pixels, shared by drawn, legendTexts and the hand-built reference canvas, so that
// their drawings come from the same geometry.
constexpr int kWidth = 502;
constexpr int kHeight = 441;

// `cycles` cycles of 401 points on the default axes (-100 .. 1000 mV,
// 0 .. 100 nF), each cycle a hump a few nF above the one before, so that
// every cycle shows pixels of its own.
MeasurementState humps(int cycles) {
    constexpr int kSteps = 400;
    MeasurementState m;
    m.pointsPerCycle = kSteps;
    m.cycleCount = cycles;
    for (int k = 0; k <= kSteps; ++k)
        m.sweepPotentials.push_back(-0.1 + 1.1 * 2.0 * std::min(k, kSteps - k) / kSteps);
    // Row 0 stays zero and only rows 1..cycles are filled, so cycle numbers index the table
    // directly.
    m.capacitanceTable.assign(static_cast<size_t>(cycles) + 1, std::vector<double>(kSteps + 1, 0));
    // Cycle c sits at 20+10c nF with a 5 nF sine hump on top, so cycle 1 spans 30..35 nF and cycle
    // 3 spans 50..55 nF, and the cycles never overlap.
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= kSteps; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] =
                20e-9 + 10e-9 * c + 5e-9 * std::sin(3.1416 * k / kSteps);
    // Makes the last cycle current and sets the point index one past the final point, k=400.
    m.cycleIndex = cycles;
    m.pointIndex = kSteps + 1;
    m.pointPeriod = 0.01;
    return m;
}

// The single curve colour is red, so any red pixel shows a curve drawn without its cycle colour;
// the last two CurveChoice fields carry the graph type and the reference cycle.
PlotOptions perCycle(CyclePalette palette, int graphType = 0, int referenceCycle = 1) {
    PlotOptions o;
    o.dampingText = "0";
    o.curve = Qt::red;
    o.colourPerCycle = true;
    o.palette = palette;
    o.curves =
        CurveChoice{static_cast<int>(CurveSelection::AllCycles), 1, graphType, referenceCycle};
    return o;
}

std::map<QRgb, int> pixelCounts(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    return counts;
}

QImage drawn(const MeasurementState& m, const PlotOptions& o, const QString& capMin = "0") {
    // Only the lower capacitance limit varies; the reference test passes -100 so that zero lies
    // mid-axis.
    GraphScale s = scaledAxes("-100", "1000", capMin, "100", 1);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    drawGraph(canvas, s, m, o, kWidth, kHeight);
    return canvas.image();
}

QStringList legendTexts(const MeasurementState& m, const PlotOptions& o) {
    GraphScale s = scaledAxes("-100", "1000", "0", "100", 1);
    RecordingCanvas canvas;
    drawGraph(canvas, s, m, o, kWidth, kHeight);
    QStringList texts;
    for (const auto& t : canvas.texts())
        texts << t.text;
    return texts;
}

} // namespace

TEST(CyclePalettes, LightToDarkDarkensOneHueAndTheQualitativeSetRepeatsAfterSix) {
    for (int n : {2, 5, 12}) {
        for (int c = 2; c <= n; ++c) {
            const QColor before = cycleColour(CyclePalette::LightToDark, c - 1, n);
            const QColor now = cycleColour(CyclePalette::LightToDark, c, n);
            // The colour must be strictly darker at every step, even for n=2, where only one step
            // exists.
            EXPECT_LT(now.lightnessF(), before.lightnessF()) << n << " " << c;
            EXPECT_EQ(now.hslHue(), before.hslHue());
        }
        // The lightest still stands out on a white background.
        EXPECT_LT(cycleColour(CyclePalette::LightToDark, 1, n).lightnessF(), 0.8);
    }
    std::set<QRgb> six;
    for (int c = 1; c <= 6; ++c)
        six.insert(cycleColour(CyclePalette::ColourBlindSafe, c, 3).rgb());
    EXPECT_EQ(six.size(), 6u);
    // Cycle seven wraps round to cycle one's colour, because the qualitative set holds six
    // colours.
    EXPECT_EQ(cycleColour(CyclePalette::ColourBlindSafe, 7, 9),
              cycleColour(CyclePalette::ColourBlindSafe, 1, 9));
    // The reference cycle's colour is none of the cycles'.
    for (CyclePalette p : {CyclePalette::LightToDark, CyclePalette::ColourBlindSafe})
        for (int c = 1; c <= 12; ++c)
            EXPECT_NE(cycleColour(p, c, 12), referenceCycleColour(p));
}

TEST(CycleLegend, NamesTheCyclesShownAndTheReference) {
    const MeasurementState m = humps(3);
    struct Case {
        PlotOptions options;
        QStringList texts;
    };
    PlotOptions selected = perCycle(CyclePalette::LightToDark);
    selected.curves.selection = static_cast<int>(CurveSelection::SelectedCycle);
    selected.curves.selectedCycle = 2;
    const std::vector<Case> cases = {
        {perCycle(CyclePalette::LightToDark), {"Cycle 1", "Cycle 2", "Cycle 3"}},
        {perCycle(CyclePalette::ColourBlindSafe, static_cast<int>(CurveType::RefNormal), 2),
         {"Cycle 1", "Reference: cycle 2", "Cycle 3"}},
        {selected, {"Cycle 2"}},
    };
    for (const Case& c : cases) {
        QStringList texts;
        for (const LegendEntry& e : cycleLegend(m, c.options))
            texts << e.text;
        EXPECT_EQ(texts, c.texts);
        // The legend is drawn on the plot, and nothing else writes there.
        EXPECT_EQ(legendTexts(m, c.options), c.texts);
    }
    const auto ref = cycleLegend(
        m, perCycle(CyclePalette::ColourBlindSafe, static_cast<int>(CurveType::RefDifference), 2));
    ASSERT_EQ(ref.size(), 3u);
    EXPECT_EQ(ref[1].colour, referenceCycleColour(CyclePalette::ColourBlindSafe));
    // No recorded point, no legend.
    EXPECT_TRUE(legendTexts(MeasurementState{}, perCycle(CyclePalette::LightToDark)).isEmpty());
}

TEST(CycleLegend, GoesToTheEmptiestCornerThatCoversNoLabel) {
    const QSize legend(60, 40);
    const QSize plot(200, 100);
    // The bottom-right box is inset by the margin of 3: x = 200-60-3 = 137 and y = 100-40-3 = 57.
    EXPECT_EQ(legendBox(PlotCorner::BottomRight, legend, plot, 3), QRect(137, 57, 60, 40));
    // Nothing anywhere: the top right.
    EXPECT_EQ(emptiestCorner({}, legend, plot, 3), PlotCorner::TopRight);
    // A curve through the top half.
    std::vector<QPoint> top;
    for (int x = 0; x < 200; ++x)
        top.emplace_back(x, 20);
    top.emplace_back(190, 90); // one point in the bottom right
    // Points at y=20 fill both top corners and one point falls in the bottom right, so the bottom
    // left is emptiest; the label at (0,80,30,20) then overlaps the bottom-left box (3..63,
    // 57..97), which rules it out.
    EXPECT_EQ(emptiestCorner(top, legend, plot, 3), PlotCorner::BottomLeft);
    // A label there: the next emptiest corner.
    EXPECT_EQ(emptiestCorner(top, legend, plot, 3, {QRect(0, 80, 30, 20)}),
              PlotCorner::BottomRight);
}

TEST(CycleColours, EachCycleDrawsInItsColourBesideItsLegend) {
    const MeasurementState m = humps(3);
    for (CyclePalette p : {CyclePalette::LightToDark, CyclePalette::ColourBlindSafe}) {
        const auto counts = pixelCounts(drawn(m, perCycle(p)));
        for (int c = 1; c <= 3; ++c) {
            const auto it = counts.find(cycleColour(p, c, 3).rgb());
            // Far more than the legend's sample line: the curve itself.
            ASSERT_NE(it, counts.end()) << c;
            // More than 300 pixels cannot come from the legend swatch alone, and the 10 nF bands
            // keep each cycle from being overdrawn by another.
            EXPECT_GT(it->second, 300) << c;
        }
        // Red is the single-colour setting, so none of it may appear once each cycle has its own
        // colour.
        EXPECT_EQ(counts.count(QColor(Qt::red).rgb()), 0u);
    }
    // The reference cycle in its own colour (its difference to itself is
    // the zero line, mid-height here).
    const auto ref = pixelCounts(drawn(
        m, perCycle(CyclePalette::LightToDark, static_cast<int>(CurveType::RefNormal), 2), "-100"));
    EXPECT_GT(ref.at(referenceCycleColour(CyclePalette::LightToDark).rgb()), 300);
    // Cycle 2, as the reference, must not also be drawn in its ordinary cycle colour.
    EXPECT_EQ(ref.count(cycleColour(CyclePalette::LightToDark, 2, 3).rgb()), 0u);
}

TEST(CycleColours, OffDrawsTheSingleColourGraphPixelForPixel) {
    const MeasurementState m = humps(3);
    PlotOptions o = perCycle(CyclePalette::ColourBlindSafe);
    o.colourPerCycle = false;
    // The graph as it has always been drawn: background and grid, then
    // every point of the curves in the one colour.
    GraphScale s = scaledAxes("-100", "1000", "0", "100", 1);
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    drawPlotBackground(canvas, s, m, o, kWidth, kHeight);
    forEachCurvePoint(m, o.curves, [&](double potential, double value) {
        drawPoint(canvas, s, potential, value, o.curve, kHeight);
    });
    // Pixel-for-pixel equality with a drawing of only the background and the points shows that
    // turning the option off adds no legend and no other drawing.
    EXPECT_EQ(drawn(m, o), canvas.image());
    EXPECT_TRUE(legendTexts(m, o).isEmpty());
}

TEST(CycleColours, PicturesCarryTheColoursAndTheLegend) {
    // 20 cycles: the SVG writes them as pixel runs, colour by colour.
    const MeasurementState m = humps(20);
    GraphPicture picture;
    picture.scale = scaledAxes("-100", "1000", "0", "100", 1);
    picture.measurement = &m;
    picture.options = perCycle(CyclePalette::ColourBlindSafe);
    picture.unitName = "nF";
    picture.font = QApplication::font();
    picture.screenSize = QSize(569, 479);
    const QSize size = defaultPictureSize(picture.screenSize);

    const auto png = pixelCounts(renderGraphImage(picture, size));
    for (int c = 1; c <= 6; ++c)
        EXPECT_GT(png.count(cycleColour(CyclePalette::ColourBlindSafe, c, 20).rgb()), 0u) << c;

    const PictureBytes svg = graphSvgBytes(picture, size);
    ASSERT_TRUE(svg.problem.isEmpty()) << svg.problem.toStdString();
    // The SVG names every cycle in its legend, up to and including the last.
    EXPECT_TRUE(svg.bytes.contains("Cycle 20"));
    QSvgRenderer renderer(svg.bytes);
    ASSERT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_RGB32);
    // A new QImage's contents are undefined, so the fill gives a known background before the SVG
    // is rendered onto it.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    const auto rendered = pixelCounts(image);
    for (int c = 1; c <= 6; ++c) {
        const auto it = rendered.find(cycleColour(CyclePalette::ColourBlindSafe, c, 20).rgb());
        ASSERT_NE(it, rendered.end()) << c;
        EXPECT_GT(it->second, 300) << c;
    }
}
