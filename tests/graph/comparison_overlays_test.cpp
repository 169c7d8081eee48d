/*
 * Checks that comparison curves loaded from other runs are held, styled and drawn alongside the
 * measurement. ComparisonSet keeps up to kMaxComparisons curves, each with its own colour and
 * dash, and hands its list to PlotOptions::comparisons. drawGraph then draws them with names in a
 * legend, and the PNG and SVG exports do the same. DashedCanvas wraps another Canvas and applies a
 * dash pattern to the lines drawn through it. The helpers build a synthetic measurement and count
 * the pixels of a colour in rendered images.
 */
#include "graph/comparison_overlays.h"
#include "graph/graph_export.h"
#include "graph/raster_canvas.h"
#include "graph/recording_canvas.h"
#include "scaled_axes.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr int kWidth = 502;
constexpr int kHeight = 441;

// One cycle of 401 points on the default axes (-100 .. 1000 mV, 0 .. 100 nF)
// at `level` nF, with a hump in the middle of the sweep.
MeasurementState hump(double level, int cycles = 1) {
    constexpr int kSteps = 400;
    MeasurementState m;
    m.pointsPerCycle = kSteps;
    m.cycleCount = cycles;
    for (int k = 0; k <= kSteps; ++k)
        m.sweepPotentials.push_back(-0.1 + 1.1 * 2.0 * std::min(k, kSteps - k) / kSteps);
    // Row 0 stays zero and cycles fill rows 1 to cycles; each is raised by its cycle number in nF
    // on top of a 5 nF sine hump, so cycle 2 of hump(20, 2) lies 1 nF above cycle 1.
    m.capacitanceTable.assign(size_t(cycles) + 1, std::vector<double>(kSteps + 1, 0));
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= kSteps; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] =
                (level + c + 5 * std::sin(3.1416 * k / kSteps)) * 1e-9;
    m.cycleIndex = cycles;
    // 401 marks every point of the last cycle as recorded.
    m.pointIndex = kSteps + 1;
    m.pointPeriod = 0.01;
    return m;
}

PlotOptions plainOptions() {
    PlotOptions o;
    o.dampingText = "0";
    return o;
}

// OR-ing in 0xff000000 makes the alpha opaque, so a pixel matches colour.rgb() by its red, green
// and blue alone.
int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour.rgb();
    return n;
}

// The x of every pixel of `colour` in row `y`.
std::vector<int> columnsIn(const QImage& image, int y, const QColor& colour) {
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) | 0xff000000u) == colour.rgb())
            xs.push_back(x);
    return xs;
}

} // namespace

TEST(ComparisonSet, HoldsEightEachInItsOwnLookAndRefusesTheNinth) {
    ComparisonSet set;
    std::set<std::pair<QRgb, int>> looks;
    for (int i = 0; i < kMaxComparisons; ++i) {
        ASSERT_TRUE(set.add(QStringLiteral("run%1.cyc").arg(i), hump(10 + i)));
        const ComparisonCurve& c = set.curves()->back();
        EXPECT_NE(c.colour, QColor(Qt::blue)); // the single curve colour
        EXPECT_FALSE(c.dash.solid());
        // A dash is keyed by its first and third lengths, so two curves look alike only if their
        // colour and both lengths match; eight distinct keys mean eight distinct looks.
        looks.insert({c.colour.rgb(), c.dash.lengths[0] * 100 + c.dash.lengths[2]});
    }
    EXPECT_EQ(looks.size(), size_t(kMaxComparisons));
    // A list handed out before stays as it was.
    const auto before = set.curves();
    EXPECT_FALSE(set.add("ninth.cyc", hump(50)));
    EXPECT_EQ(set.size(), kMaxComparisons);
    // Getting back the very same list after the refused add shows the list is replaced only on a
    // change; after clear, before still holds all eight because the set starts a new list.
    EXPECT_EQ(set.curves(), before);
    EXPECT_EQ(set.curves()->back().name, "run7.cyc");

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(before->size(), size_t(kMaxComparisons));
    ASSERT_TRUE(set.add("again.cyc", hump(10)));
    EXPECT_EQ(set.curves()->front().colour, comparisonColour(0));
}

TEST(DashedCanvas, CarriesThePatternAcrossShortLinesAndStartsAnewAtAMove) {
    const DashPattern dash{{10, 4}};
    auto row = [&](auto draw) {
        RasterCanvas target;
        target.resize(100, 3);
        target.setPen(Qt::white, 1, PenStyle::Solid);
        target.setBrush(Qt::white);
        target.rectangle(0, 0, 100, 3);
        DashedCanvas dashed(target, dash);
        dashed.setPen(Qt::black, 1, PenStyle::Solid);
        draw(dashed);
        return columnsIn(target.image(), 1, Qt::black);
    };
    // With 10 on and 4 off the pattern repeats every 14 pixels, so 0, 14 and 28 are drawn while 11
    // to 13 and 25 to 27 fall in gaps.
    const std::vector<int> oneLine = row([](Canvas& c) {
        c.moveTo(0, 1);
        c.lineTo(99, 1);
    });
    // The same row drawn as 99 one-pixel lines must match, so the pattern position carries over
    // from one lineTo to the next.
    const std::vector<int> pixelByPixel = row([](Canvas& c) {
        c.moveTo(0, 1);
        for (int x = 1; x < 100; ++x)
            c.lineTo(x, 1);
    });
    EXPECT_EQ(oneLine, pixelByPixel);
    // Gaps every 14 pixels.
    for (int x : {11, 12, 13, 25, 26, 27, 95})
        EXPECT_EQ(std::count(oneLine.begin(), oneLine.end(), x), 0) << x;
    for (int x : {0, 5, 10, 14, 24, 28})
        EXPECT_EQ(std::count(oneLine.begin(), oneLine.end(), x), 1) << x;
    // A move starts with a dash, wherever the pattern stood.
    const std::vector<int> restarted = row([](Canvas& c) {
        c.moveTo(0, 1);
        c.lineTo(12, 1);
        c.moveTo(12, 1);
        c.lineTo(20, 1);
    });
    // Pixel 12 would lie in the first gap if the pattern went on; the moveTo restarts it with a
    // dash, while 11 stays a gap from the first line.
    EXPECT_EQ(std::count(restarted.begin(), restarted.end(), 12), 1);
    EXPECT_EQ(std::count(restarted.begin(), restarted.end(), 11), 0);
    // No pattern: a plain line.
    RecordingCanvas solid;
    // An empty pattern passes a single line through to the target unchanged.
    DashedCanvas plain(solid, DashPattern{});
    plain.moveTo(0, 0);
    plain.lineTo(50, 7);
    ASSERT_EQ(solid.lines().size(), 1u);
    EXPECT_EQ(solid.lines()[0].x2, 50);
}

TEST(Comparisons, AreDrawnUnderTheCurveInTheirColourWithTheirNamesInTheLegend) {
    const MeasurementState m = hump(20, 2);
    ComparisonSet set;
    set.add("yesterday.cyc", hump(60));
    set.add("last week.cyc", hump(40));
    PlotOptions o = plainOptions();
    o.comparisons = set.curves();

    GraphScale plain = scaledAxes("-100", "1000", "0", "100", 1);
    // Starting with a copy of plain makes the state fields compared below begin equal.
    GraphScale with = plain;
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    // Drawing without comparisons first gives the count of the curve's own pixels to compare
    // against.
    drawGraph(canvas, plain, m, plainOptions(), kWidth, kHeight);
    const int curvePixels = pixelsOf(canvas.image(), o.curve);
    drawGraph(canvas, with, m, o, kWidth, kHeight);
    const QImage image = canvas.image();
    for (const ComparisonCurve& c : *set.curves())
        EXPECT_GT(pixelsOf(image, c.colour), 300) << c.name.toStdString();
    // The measurement's curve stays whole, and the live points that follow
    // a redraw go on from where its curve ended, not from a comparison's.
    EXPECT_EQ(pixelsOf(image, o.curve), curvePixels);
    EXPECT_EQ(with.smoothedValue, plain.smoothedValue);
    EXPECT_EQ(with.penUp, plain.penUp);
    EXPECT_EQ(with.dampingFactor, plain.dampingFactor);

    RecordingCanvas recorded;
    GraphScale s = scaledAxes("-100", "1000", "0", "100", 1);
    drawGraph(recorded, s, m, o, kWidth, kHeight);
    QStringList texts;
    for (const auto& t : recorded.texts())
        texts << t.text;
    EXPECT_EQ(texts, QStringList({"yesterday.cyc", "last week.cyc"}));

    // The same curves the graph shows: only the selected cycle, where the
    // comparison has it.
    o.curves.selection = static_cast<int>(CurveSelection::SelectedCycle);
    o.curves.selectedCycle = 2;
    drawGraph(canvas, s, m, o, kWidth, kHeight);
    EXPECT_LT(pixelsOf(canvas.image(), set.curves()->front().colour), 100); // its legend line
}

TEST(Comparisons, AreInThePngAndSvgPictures) {
    const MeasurementState m = hump(20);
    ComparisonSet set;
    set.add("yesterday.cyc", hump(60));
    const QColor colour = set.curves()->front().colour;
    GraphPicture picture;
    picture.scale = scaledAxes("-100", "1000", "0", "100", 1);
    picture.measurement = &m;
    picture.options = plainOptions();
    picture.options.comparisons = set.curves();
    picture.unitName = "nF";
    picture.font = QApplication::font();
    picture.screenSize = QSize(569, 479);
    const QSize size = defaultPictureSize(picture.screenSize);

    EXPECT_GT(pixelsOf(renderGraphImage(picture, size), colour), 300);

    const PictureBytes svg = graphSvgBytes(picture, size);
    ASSERT_TRUE(svg.problem.isEmpty()) << svg.problem.toStdString();
    EXPECT_TRUE(svg.bytes.contains("yesterday.cyc"));
    QSvgRenderer renderer(svg.bytes);
    ASSERT_TRUE(renderer.isValid());
    // A white fill means only pixels the SVG draws can match the comparison's colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    EXPECT_GT(pixelsOf(image, colour), 300);
}
