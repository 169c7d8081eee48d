// The full redraw hands the canvas a pixel column at a time, and through the
// block index reads blocks instead of points: both must give the picture of
// the curve drawn point by point, pixel for pixel.
#include "graph/curve_index.h"
#include "graph/curve_plot.h"
#include "graph/cycle_colours.h"
#include "graph/raster_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kWidth = 502;
constexpr int kHeight = 441;

// The redraw as plotting every point through drawPoint makes it.
void drawPointByPoint(Canvas& canvas, GraphScale& s, const MeasurementState& m,
                      const PlotOptions& o, int width, int height) {
    drawPlotBackground(canvas, s, m, o, width, height);
    forEachIndexedCurvePoint(m, o.curves, [&](int cycle, int, double potential, double value) {
        const QColor colour = o.colourPerCycle ? curveColourOf(m, o, cycle) : o.curve;
        drawPoint(canvas, s, potential, value, colour, height, o.lineWidth);
    });
    drawGraphLegend(canvas, s, m, o, width, height);
}

// A cheap, repeatable noise in -1 .. 1.
double noise(std::uint64_t i) {
    i = (i ^ (i >> 31)) * 0x7fb5d329728ea185ULL;
    i = (i ^ (i >> 27)) * 0x81dadef4bc2dd44dULL;
    i ^= i >> 33;
    return static_cast<double>(i >> 11) / static_cast<double>(1ULL << 52) - 1;
}

// `cycles` triangular sweeps of -0.1 .. 1 V in `pointsPerCycle` steps, a
// sine with noise of about a pixel on 0 .. 100 nF, every point recorded.
MeasurementState sweeps(int cycles, int pointsPerCycle) {
    MeasurementState m;
    m.pointsPerCycle = pointsPerCycle;
    m.pointPeriod = 0.01;
    m.sweepPotentials.resize(size_t(pointsPerCycle) + 1);
    for (int k = 0; k <= pointsPerCycle; ++k) {
        const int up = std::min(k, pointsPerCycle - k);
        m.sweepPotentials[size_t(k)] = -0.1 + 1.1 * 2 * up / std::max(pointsPerCycle, 1);
    }
    m.capacitanceTable.assign(size_t(cycles) + 1, std::vector<double>(size_t(pointsPerCycle) + 1));
    std::uint64_t i = 0;
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= pointsPerCycle; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] =
                50e-9 + 30e-9 * std::sin(6.28 * k / std::max(pointsPerCycle, 1)) +
                0.2e-9 * noise(++i) + 0.01e-9 * c;
    m.cycleCount = cycles;
    m.cycleIndex = cycles;
    m.pointIndex = pointsPerCycle + 1;
    return m;
}

GraphScale defaultAxes() {
    GraphScale s;
    s.potAxisMin = -0.1;
    s.potAxisMax = 1.0;
    s.potScale = kWidth / 1.1;
    s.capAxisMin = 0;
    s.capAxisMax = 100e-9;
    s.capScale = kHeight / 100e-9;
    return s;
}

struct Pictures {
    QImage pointByPoint;
    QImage byColumns;
    QImage indexed;
    GraphScale pointScale, columnScale, indexScale;
};

// The three redraws of one scene; `index` is reused when given.
Pictures drawThreeWays(const MeasurementState& m, const GraphScale& scale, const PlotOptions& o,
                       CurveIndex* index = nullptr, int width = kWidth, int height = kHeight) {
    Pictures p{{}, {}, {}, scale, scale, scale};
    RasterCanvas canvas;
    canvas.resize(width, height);
    drawPointByPoint(canvas, p.pointScale, m, o, width, height);
    p.pointByPoint = canvas.image().copy();
    drawGraph(canvas, p.columnScale, m, o, width, height);
    p.byColumns = canvas.image().copy();
    CurveIndex own(0); // used whatever the curve, to show it on every kind
    drawGraph(canvas, p.indexScale, m, o, width, height, index ? *index : own);
    p.indexed = canvas.image().copy();
    return p;
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int curvePixels(const QImage& image, QRgb curve) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == curve;
    return n;
}

void expectSamePictures(const Pictures& p) {
    EXPECT_EQ(differingPixels(p.pointByPoint, p.byColumns), 0);
    EXPECT_EQ(differingPixels(p.pointByPoint, p.indexed), 0);
    // The live curve goes on from where the redraw left the pen and filter.
    EXPECT_EQ(p.columnScale.penUp, p.pointScale.penUp);
    EXPECT_EQ(p.indexScale.penUp, p.pointScale.penUp);
    if (!std::isnan(p.pointScale.smoothedValue)) {
        EXPECT_EQ(p.columnScale.smoothedValue, p.pointScale.smoothedValue);
        EXPECT_EQ(p.indexScale.smoothedValue, p.pointScale.smoothedValue);
    }
}

} // namespace

TEST(CurveRedraw, TenMillionPointsAsPointByPoint) {
    // 100 cycles of 100,000 steps, a hundred points and more in a column,
    // smoothed, on the default axes and zoomed in so that most of the curve
    // lies outside the picture.
    const MeasurementState m = sweeps(100, 99999);
    PlotOptions o;
    o.curve = QColor(0, 0, 200);
    o.dampingText = "30";
    CurveIndex index; // as the window has it: a hundred points a column
    {
        SCOPED_TRACE("default axes");
        const Pictures p = drawThreeWays(m, defaultAxes(), o, &index);
        expectSamePictures(p);
        EXPECT_GT(curvePixels(p.pointByPoint, o.curve.rgb()), 5000);
        EXPECT_GT(index.blockCount(), 600000u); // a block for every 16 points
        EXPECT_LT(index.blockCount(), 700000u);
    }
    {
        SCOPED_TRACE("zoomed in");
        GraphScale s = defaultAxes();
        s.potAxisMin = 0.3;
        s.potScale *= 7;
        s.capAxisMin = 74e-9;
        s.capScale *= 9;
        const Pictures p = drawThreeWays(m, s, o, &index);
        expectSamePictures(p);
        EXPECT_GT(curvePixels(p.pointByPoint, o.curve.rgb()), 1000);
    }
}

TEST(CurveRedraw, AwkwardCurvesAsPointByPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        MeasurementState m;
        GraphScale scale;
        PlotOptions options;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, MeasurementState m, auto&& adjust) {
        Case c{name, std::move(m), defaultAxes(), PlotOptions{}};
        c.options.curve = QColor(0, 0, 200);
        adjust(c);
        cases.push_back(std::move(c));
    };
    add("many points in few columns", sweeps(3, 4000), [](Case& c) { c.scale.potScale = 3; });
    add("a vertical run: every point at one potential", sweeps(2, 300), [](Case& c) {
        std::fill(c.m.sweepPotentials.begin(), c.m.sweepPotentials.end(), 0.4);
        c.options.dampingText = "50";
    });
    add("one-point cycles", sweeps(400, 0), [](Case& c) { c.options.dampingText = "20"; });
    add("values and potentials far outside the picture", sweeps(4, 3000), [&](Case& c) {
        for (int k = 0; k <= 3000; k += 7)
            c.m.capacitanceTable[2][size_t(k)] = (k % 2 ? 1 : -1) * 1e-3;
        c.m.sweepPotentials[100] = 50;
        c.m.sweepPotentials[101] = -50;
    });
    add("columns at the picture's edges and just beyond", sweeps(3, 2000), [](Case& c) {
        // -0.1 V on column 0, 1 V on the last column and one beyond.
        c.scale.potScale = (kWidth - 1) / 1.1;
        c.m.sweepPotentials[1000] = 1.0 + 1.5 / c.scale.potScale;
    });
    add("NaN and infinite values", sweeps(3, 2000), [&](Case& c) {
        c.m.capacitanceTable[2][700] = nan;
        c.m.capacitanceTable[3][300] = inf;
    });
    add("NaN in the first point", sweeps(2, 500), [&](Case& c) {
        c.m.capacitanceTable[1][0] = nan;
        c.options.dampingText = "10";
    });
    add("difference graph of a running cycle", sweeps(3, 2000), [](Case& c) {
        c.m.pointIndex = 1500;
        c.options.curves.graphType = static_cast<int>(CurveType::Difference);
        c.scale.capAxisMin = -5e-9;
        c.scale.capScale = kHeight / 10e-9;
    });
    add("reference normal, reversed axes", sweeps(3, 2000), [](Case& c) {
        c.options.curves = CurveChoice{0, 1, static_cast<int>(CurveType::RefNormal), 2};
        c.scale.potAxisMin = 1.0;
        c.scale.potScale = -kWidth / 1.1;
        c.scale.capAxisMin = 1e-9;
        c.scale.capScale = -kHeight / 2e-9;
    });
    add("colour for each cycle, wide pen", sweeps(5, 3000), [](Case& c) {
        c.options.colourPerCycle = true;
        c.options.lineWidth = 3;
        c.options.dampingText = "40";
    });
    add("a flat capacitance scale", sweeps(2, 2000), [](Case& c) { c.scale.capScale = 0; });
    add("last point of a run that ended by itself", sweeps(2, 2000),
        [](Case& c) { c.m.pointIndex = 2000; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePictures(drawThreeWays(c.m, c.scale, c.options));
    }
}

TEST(CurveRedraw, IndexFollowsTheChoiceTheDampingAndNewPoints) {
    MeasurementState m = sweeps(4, 3000);
    m.cycleIndex = 3;
    m.pointIndex = 1000; // a run in its third cycle
    PlotOptions o;
    o.curve = QColor(0, 0, 200);
    CurveIndex index(0);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        expectSamePictures(drawThreeWays(m, defaultAxes(), o, &index));
    };
    check("first redraw builds the index");
    o.dampingText = "60";
    check("damping changed");
    o.curves.selection = static_cast<int>(CurveSelection::LastCycle);
    check("last cycle only");
    m.pointIndex = 2500;
    check("points stored since");
    o.curves.graphType = static_cast<int>(CurveType::Difference);
    check("difference graph");
    // Values replaced in place, as a file loaded over the same sizes does:
    // once told, the index forgets what it held.
    for (auto& v : m.capacitanceTable[3])
        v += 20e-9;
    index.forget();
    check("values replaced");
    // A new run reaching the same point as the last: its values differ, and
    // so do the ends of its cycles, which the index also compares.
    for (auto& row : m.capacitanceTable)
        for (auto& v : row)
            v = 80e-9 - v;
    check("a new run's values, not told");

    // A few points a column: the plain walk draws, nothing is built.
    CurveIndex windowIndex;
    GraphScale s = defaultAxes();
    RasterCanvas canvas;
    canvas.resize(kWidth, kHeight);
    drawGraph(canvas, s, m, o, kWidth, kHeight, windowIndex);
    EXPECT_EQ(windowIndex.blockCount(), 0u);
}
