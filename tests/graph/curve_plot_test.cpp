#include "graph/axis_scale.h"
#include "graph/curve_plot.h"
#include "graph/grid.h"
#include "graph/recording_canvas.h"
#include "graph/smoothing.h"
#include "scaled_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

constexpr int kWidth = 502;
constexpr int kHeight = 441;

GraphScale axes(QString potMin, QString potMax, QString capMin, QString capMax, int unit) {
    return scaledAxes(potMin, potMax, capMin, capMax, unit, kWidth, kHeight);
}

struct GridSeen {
    std::vector<int> positions;
    std::vector<int> solid;
};

// Horizontal (full-width) and vertical (full-height) grey lines drawn.
std::pair<GridSeen, GridSeen> gridOf(const RecordingCanvas& canvas) {
    GridSeen horizontal, vertical;
    for (const auto& l : canvas.lines()) {
        if (l.color != kGridColor)
            continue;
        GridSeen& g = l.y1 == l.y2 ? horizontal : vertical;
        const int at = l.y1 == l.y2 ? l.y1 : l.x1;
        if (l.y1 == l.y2)
            EXPECT_TRUE(l.x1 == 0 && l.x2 == kWidth);
        else
            EXPECT_TRUE(l.x1 == l.x2 && l.y1 == 0 && l.y2 == kHeight);
        g.positions.push_back(at);
        if (l.style == PenStyle::Solid)
            g.solid.push_back(at);
    }
    return {horizontal, vertical};
}

std::pair<GridSeen, GridSeen> drawEmpty(GraphScale s) {
    RecordingCanvas canvas;
    MeasurementState m;
    drawGraph(canvas, s, m, PlotOptions{}, kWidth, kHeight);
    return gridOf(canvas);
}

} // namespace

TEST(Grid, HundredNanofaradsEveryTenWithoutTheTopLine) {
    const auto [h, v] = drawEmpty(axes("-100", "1000", "0", "100", 1));
    EXPECT_EQ(h.positions, (std::vector<int>{441, 397, 353, 309, 265, 221, 176, 132, 88, 44}));
    EXPECT_EQ(h.solid, (std::vector<int>{441}));
}

TEST(Grid, TenPicofaradsInHalfPicofaradSteps) {
    const GridStep g = gridStep(0, 10 * 1e-12);
    EXPECT_DOUBLE_EQ(g.step, 5e-13);
    const auto [h, v] = drawEmpty(axes("-100", "1000", "0", "10", 0));
    EXPECT_EQ(h.positions.size(), 20u);
    EXPECT_EQ(h.positions.front(), 441);
    EXPECT_EQ(h.positions.back(), 22);
}

TEST(Grid, PotentialAxisEveryHundredMillivolts) {
    RecordingCanvas canvas;
    MeasurementState m;
    GraphScale s = axes("-100", "1000", "0", "100", 1);
    drawGraph(canvas, s, m, PlotOptions{}, kWidth, kHeight);
    const auto [h, v] = gridOf(canvas);
    // -100 mV falls on x = 0: the pen moves there but draws nothing.
    EXPECT_EQ(v.positions, (std::vector<int>{46, 91, 137, 183, 228, 274, 319, 365, 411, 456, 502}));
    EXPECT_EQ(v.solid, (std::vector<int>{46}));
    bool movedToZero = false;
    for (const auto& c : canvas.calls())
        movedToZero |= c.op == RecordingCanvas::Op::MoveTo && c.x1 == 0 && c.y1 == 0;
    EXPECT_TRUE(movedToZero);
}

TEST(Grid, ReversedLimitsMirrorTheGrid) {
    const auto [h, v] = drawEmpty(axes("1000", "-100", "100", "0", 1));
    EXPECT_EQ(v.solid, (std::vector<int>{kWidth - 46}));
    // From 100 nF at the bottom up to 0 nF at the top, which is the line
    // left out, as the top edge always is.
    EXPECT_EQ(h.positions, (std::vector<int>{441, 397, 353, 309, 265, 220, 176, 132, 88, 44}));
    EXPECT_TRUE(h.solid.empty());
}

TEST(Grid, UnsetOrExtremeAxesStayBounded) {
    // Never scaled: no span, no grid, nothing divided by zero.
    EXPECT_FALSE(gridStep(0, 0).valid);
    EXPECT_FALSE(gridStep(0, std::numeric_limits<double>::infinity()).valid);
    EXPECT_FALSE(gridStep(0, 4e-320).valid);
    const auto [h, v] = drawEmpty(GraphScale{});
    EXPECT_TRUE(h.positions.empty());
    EXPECT_TRUE(v.positions.empty());
    // Limits far beyond the int range against their step still give the
    // lines of their span, at the right places.
    const double lo = 1e12, hi = 1e12 + 1;
    const auto lines = gridLines(lo, hi, 441 / (hi - lo), 441, false);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front().offset, 0);
    EXPECT_EQ(lines.back().offset, 397);
    // A huge span with a tiny scale: still a handful of lines.
    EXPECT_EQ(gridLines(-1e307, 1e307, 441 / 2e307, 441, true).size(), 11u);
}

TEST(DrawGraph, ClearsThenGridThenZeroMarkRow) {
    RecordingCanvas canvas;
    MeasurementState m;
    GraphScale s = axes("-100", "1000", "-50", "50", 1);
    PlotOptions o;
    o.background = QColor(10, 20, 30);
    const int zeroRow = drawGraph(canvas, s, m, o, kWidth, kHeight);
    EXPECT_EQ(zeroRow, 221); // 50 nF above the bottom of 441 rows for 100 nF
    ASSERT_GE(canvas.calls().size(), 3u);
    EXPECT_EQ(canvas.calls()[0].op, RecordingCanvas::Op::Pen);
    EXPECT_EQ(canvas.calls()[0].color, QColor(Qt::black));
    EXPECT_EQ(canvas.calls()[1].color, QColor(10, 20, 30));
    const auto& rect = canvas.calls()[2];
    EXPECT_EQ(rect.op, RecordingCanvas::Op::Rectangle);
    EXPECT_EQ(std::make_tuple(rect.x1, rect.y1, rect.x2, rect.y2),
              std::make_tuple(0, 0, kWidth, kHeight));
    EXPECT_TRUE(s.penUp); // no points: the first live point starts a line
}

namespace {

// Two cycles of N = 4 (potentials 0, 1, 2, 1, 0 V); cycle 2 measured up to
// point 2. Capacitances are plain numbers so that differences are exact.
MeasurementState twoCycles() {
    MeasurementState m;
    m.pointsPerCycle = 4;
    m.sweepPotentials = {0, 1, 2, 1, 0};
    m.capacitanceTable = {{0, 0, 0, 0, 0}, {10, 11, 12, 13, 14}, {14, 21, 22, 23, 24}};
    m.cycleIndex = 2;
    m.pointIndex = 3;
    return m;
}

using Points = std::vector<std::pair<double, double>>;

Points pointsOf(const MeasurementState& m, int selection, int type, int selected = 1,
                int reference = 1) {
    Points out;
    CurveChoice c{selection, selected, type, reference};
    forEachCurvePoint(m, c, [&](double p, double v) { out.emplace_back(p, v); });
    return out;
}

} // namespace

TEST(Curves, FourGraphTypes) {
    const MeasurementState m = twoCycles();
    EXPECT_EQ(pointsOf(m, 0, 0),
              (Points{{0, 10}, {1, 11}, {2, 12}, {1, 13}, {0, 14}, {0, 14}, {1, 21}, {2, 22}}));
    // Cycle 2 has no falling half yet: its differences begin at the
    // turning point, the only one whose both cells are measured.
    EXPECT_EQ(pointsOf(m, 0, 1), (Points{{0, 4}, {1, 2}, {2, 0}, {2, 0}}));
    EXPECT_EQ(pointsOf(m, 1, 2), (Points{{0, 4}, {1, 10}, {2, 10}}));
    EXPECT_EQ(pointsOf(m, 2, 3, 2, 1), (Points{{2, 0}}));
    EXPECT_EQ(pointsOf(m, 2, 0, 1), (Points{{0, 10}, {1, 11}, {2, 12}, {1, 13}, {0, 14}}));
}

TEST(Curves, NothingOutsideTheTable) {
    MeasurementState m = twoCycles();
    EXPECT_TRUE(pointsOf(m, 2, 0, 3).empty()); // beyond the last row
    EXPECT_TRUE(pointsOf(m, 2, 0, 0).empty()); // row 0 holds no cycle
    EXPECT_TRUE(pointsOf(m, 2, 0, -7).empty());
    EXPECT_TRUE(pointsOf(m, 0, 2, 1, 3).empty()); // reference beyond the table
    EXPECT_TRUE(pointsOf(m, 0, 3, 1, 0).empty());
    EXPECT_TRUE(pointsOf(m, -1, 0).empty()); // no selection item
    EXPECT_TRUE(pointsOf(m, 0, -1).empty()); // no graph type item
    m.cycleIndex = 9;                        // indices beyond the table
    EXPECT_EQ(pointsOf(m, 0, 0).size(), 10u);
    m.capacitanceTable[1].resize(2); // a row shorter than the program
    m.cycleIndex = 2;
    EXPECT_EQ(pointsOf(m, 2, 0, 1).size(), 2u);
    EXPECT_TRUE(pointsOf(m, 2, 1, 1).empty());
    m.pointIndex = 0;
    EXPECT_TRUE(pointsOf(m, 0, 0).empty());
}

namespace {

// Three cycles of N = 4 at -0.5, 0, 0.5, 0, -0.5 V that ended by themselves:
// the run's final cell (3, 4) holds no measured point (0, as a loaded file
// leaves it).
MeasurementState endedByItself() {
    MeasurementState m;
    m.pointsPerCycle = 4;
    m.sweepPotentials = {-0.5, 0, 0.5, 0, -0.5};
    m.capacitanceTable = {{0, 0, 0, 0, 0},
                          {115, 120, 130, 125, 116},
                          {116, 121, 131, 126, 117},
                          {117, 122, 132, 127, 0}};
    m.cycleCount = 3;
    m.cycleIndex = 3;
    m.pointIndex = 4;
    return m;
}

} // namespace

TEST(Curves, ACellWithoutAMeasuredPointIsNeverDrawn) {
    const MeasurementState m = endedByItself();
    struct Case {
        const char* name;
        int selection, type, selected, reference;
        Points expected;
    };
    const Case cases[] = {
        {"normal, last cycle", 1, 0, 1, 1, {{-0.5, 117}, {0, 122}, {0.5, 132}, {0, 127}}},
        {"difference, all cycles",
         0,
         1,
         1,
         1,
         {{-0.5, 1}, {0, 5}, {0.5, 0}, {-0.5, 1}, {0, 5}, {0.5, 0}, {0, 5}, {0.5, 0}}},
        {"reference difference", 1, 3, 1, 1, {{0, 0}, {0.5, 0}}},
        {"the last cycle as the reference", 2, 2, 1, 3, {{-0.5, -2}, {0, -2}, {0.5, -2}, {0, -2}}},
        {"a cycle the run never reached", 2, 0, 4, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointsOf(m, c.selection, c.type, c.selected, c.reference), c.expected);
    }
    MeasurementState stopped = m;
    stopped.cycleCount = 5;
    stopped.capacitanceTable.resize(6, std::vector<double>(5, 0));
    EXPECT_TRUE(pointsOf(stopped, 2, 0, 4).empty()); // a row the run never reached

    // On the plot: the reference difference lies on 0 everywhere, with no
    // point at the false value (0 - 117) - 116 + 115 and no line to it.
    GraphScale s;
    s.potAxisMin = -0.5;
    s.potScale = 300;
    s.capAxisMin = -10;
    s.capAxisMax = 10;
    s.capScale = 20;
    PlotOptions o;
    o.curves = CurveChoice{0, 1, 3, 1};
    o.curve = QColor(1, 2, 3);
    RecordingCanvas canvas;
    drawGraph(canvas, s, m, o, 300, 400);
    int segments = 0;
    for (const auto& l : canvas.lines()) {
        if (l.color != QColor(1, 2, 3))
            continue;
        ++segments;
        EXPECT_EQ(l.y1, 200);
        EXPECT_EQ(l.y2, 200);
    }
    EXPECT_EQ(segments, 3 + 3 + 2 - 1);
}

TEST(Smoothing, FactorByUnit) {
    struct Case {
        const char* text;
        int unit;
        double period;
        double factor;
    } cases[] = {
        {"0", 0, 0.01, 0},
        {"0", 1, 0.01, 0},
        {"0", 2, 0.01, 0},
        {"50", 0, 0.01, 0.5},
        {"150", 0, 0.01, 1},
        {"100", 1, 0.05, std::exp(-0.5)},
        {"2", 2, 0.05, std::exp(-0.025)},
        {"-5", 2, 0.01, 0},
        {"-5", 0, 0.01, 0},
        {"100", 1, 0, 1},
        {"3", 2, 0, 1},
        {"0.3", -1, 0.01, 0.3},
        {"7", -1, 0.01, 1},
        {"abc", 0, 0.01, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(smoothingFactor(QString(c.text), c.unit, c.period), c.factor)
            << c.text << " unit " << c.unit;
    EXPECT_EQ(smoothingFactor(std::nan(""), 0, 0.01), 0);
}

TEST(DrawPoint, SmoothsAlongThePolylineAndStartsFresh) {
    GraphScale s;
    s.capScale = 1; // one pixel per farad, bottom edge at 0
    s.potScale = 1;
    s.dampingFactor = 0.5;
    s.dampingComplement = 0.5;
    s.penUp = true;
    RecordingCanvas canvas;
    drawPoint(canvas, s, 10, 100, Qt::red, 1000);
    drawPoint(canvas, s, 20, 200, Qt::red, 1000);
    drawPoint(canvas, s, 30, 200, Qt::red, 1000);
    const auto lines = canvas.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::make_tuple(lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2),
              std::make_tuple(10, 900, 20, 850)); // (100 + 200) / 2
    EXPECT_EQ(std::make_tuple(lines[1].x2, lines[1].y2), std::make_tuple(30, 825));
    EXPECT_EQ(lines[1].color, QColor(Qt::red));
    EXPECT_FALSE(s.penUp);
    EXPECT_EQ(s.smoothedValue, 175);
}

TEST(DrawPoint, FarValuesAreClampedBeforeRounding) {
    GraphScale s;
    s.capScale = 1e20;
    s.potScale = 1e20;
    s.dampingComplement = 1;
    s.penUp = true;
    RecordingCanvas canvas;
    drawPoint(canvas, s, 1, -1, Qt::blue, 441);
    drawPoint(canvas, s, std::nan(""), std::numeric_limits<double>::infinity(), Qt::blue, 441);
    const auto lines = canvas.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::make_tuple(lines[0].x1, lines[0].y1), std::make_tuple(100000, 441 + 100000));
    EXPECT_EQ(std::make_tuple(lines[0].x2, lines[0].y2), std::make_tuple(-100000, 441 - 100000));
}

TEST(DrawGraph, DrawsTheChosenCurveWithFreshSmoothing) {
    MeasurementState m = twoCycles();
    m.pointPeriod = 0.01;
    GraphScale s;
    s.potScale = 100;
    s.capScale = 10;
    s.capAxisMax = 30;
    s.smoothedValue = 999; // left from an earlier redraw: must not leak in
    PlotOptions o;
    o.dampingText = "50";
    o.dampingUnit = 0;
    o.curves = CurveChoice{1, 1, 0, 1};
    o.curve = QColor(1, 2, 3);
    RecordingCanvas canvas;
    drawGraph(canvas, s, m, o, 300, 400);
    std::vector<std::pair<int, int>> curve;
    for (const auto& l : canvas.lines()) {
        if (l.color == QColor(1, 2, 3))
            curve.emplace_back(l.x2, l.y2);
    }
    // 14, then (14 + 21) / 2 = 17.5, then (17.5 + 22) / 2 = 19.75.
    EXPECT_EQ(curve, (std::vector<std::pair<int, int>>{{100, 400 - 175}, {200, 400 - 198}}));
    EXPECT_EQ(s.dampingFactor, 0.5);
    EXPECT_EQ(s.dampingComplement, 0.5);
    EXPECT_FALSE(s.penUp);
}
