#include "graph/curve_cursor.h"
#include "scaled_axes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// `cycles` full cycles of `n` + 1 points over -100 .. 1000 .. -100 mV, the
// value of cycle c, point k being c nF + k pF; the last cycle measured up
// to point `lastPoints` - 1 when given.
MeasurementState cycleMeasurement(int cycles, int n, int lastPoints = -1) {
    MeasurementState m;
    m.pointsPerCycle = n;
    for (int k = 0; k <= n; ++k) {
        const int up = k <= n / 2 ? k : n - k;
        m.sweepPotentials.push_back(-0.1 + 1.1 * up / (n / 2));
    }
    m.capacitanceTable.assign(size_t(cycles) + 1, std::vector<double>(size_t(n) + 1, 0));
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= n; ++k)
            m.capacitanceTable[size_t(c)][size_t(k)] = c * 1e-9 + k * 1e-12;
    m.cycleIndex = cycles;
    m.pointIndex = lastPoints < 0 ? n + 1 : lastPoints;
    return m;
}

} // namespace

TEST(CurvePoints, NearestOnScreenNotInValues) {
    MeasurementState m = cycleMeasurement(1, 4);
    // Points at -100, 450, 1000, 450, -100 mV.
    const CurvePoints points(m, CurveChoice{});
    ASSERT_EQ(points.size(), 5u);
    // At 700 mV and 1.0019 nF: point 1 (450 mV, 1.001 nF) lies nearer
    // across, point 2 (1000 mV, 1.002 nF) nearer in value. At 500 pixels
    // per volt and one pixel per pF the potential decides; at a thousand
    // pixels per pF the value does.
    auto at = points.nearest(0.7, 1.0019e-9, 500, 1e12);
    ASSERT_TRUE(at);
    EXPECT_EQ(points[*at].point, 1);
    at = points.nearest(0.7, 1.0019e-9, 500, 1e15);
    ASSERT_TRUE(at);
    EXPECT_EQ(points[*at].point, 2);
    EXPECT_FALSE(CurvePoints(MeasurementState{}, CurveChoice{}).nearest(0, 0, 1, 1));
}

TEST(CurvePoints, TheIndexFindsWhatAScanFinds) {
    MeasurementState m = cycleMeasurement(3, 400);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 2e-12);
    for (auto& row : m.capacitanceTable)
        for (double& v : row)
            v += noise(random);
    const CurvePoints points(m, CurveChoice{});
    std::uniform_real_distribution<double> potential(-0.2, 1.1), value(0.9e-9, 3.5e-9);
    const double sx = 456, sy = 4.41e11;
    for (int i = 0; i < 500; ++i) {
        const double x = potential(random), y = value(random);
        size_t best = 0;
        double bestDistance = 1e300;
        for (size_t j = 0; j < points.size(); ++j) {
            const double dx = (points[j].potential - x) * sx, dy = (points[j].value - y) * sy;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = j;
            }
        }
        const auto found = points.nearest(x, y, sx, sy);
        ASSERT_TRUE(found);
        const double dx = (points[*found].potential - x) * sx, dy = (points[*found].value - y) * sy;
        EXPECT_DOUBLE_EQ(dx * dx + dy * dy, bestDistance) << i << " scan found " << best;
    }
}

TEST(CurvePoints, StepsAcrossCycles) {
    // Two full cycles of 5 points and a third measured up to point 2.
    MeasurementState m = cycleMeasurement(3, 4, 3);
    const CurvePoints points(m, CurveChoice{});
    ASSERT_EQ(points.size(), 13u);
    // The next point after the last of cycle 1 is the first of cycle 2.
    const auto last1 = points.find(1, 4);
    ASSERT_TRUE(last1);
    EXPECT_EQ(points[*last1 + 1].cycle, 2);
    EXPECT_EQ(points[*last1 + 1].point, 0);
    // The same point of the next cycle; where that cycle stops short, its
    // nearest one; none past the last cycle shown.
    const auto p = points.inOtherCycle(*points.find(1, 1), 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(points[*p].cycle, 2);
    EXPECT_EQ(points[*p].point, 1);
    const auto q = points.inOtherCycle(*points.find(2, 4), 1);
    ASSERT_TRUE(q);
    EXPECT_EQ(points[*q].cycle, 3);
    EXPECT_EQ(points[*q].point, 2);
    EXPECT_FALSE(points.inOtherCycle(*q, 1));
    EXPECT_FALSE(points.inOtherCycle(*points.find(1, 0), -1));
    EXPECT_FALSE(points.find(3, 3));
    // Only the cycle chosen is walked.
    CurveChoice one;
    one.selection = static_cast<int>(CurveSelection::SelectedCycle);
    one.selectedCycle = 2;
    const CurvePoints second(m, one);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_FALSE(second.inOtherCycle(0, 1));
}

TEST(CursorReadout, CycleNumberAndValues) {
    const GraphScale s = scaledAxes("-100", "1000", "0", "20", 1);
    const CurvePoint p{2, 431, -0.069, 11.52e-9};
    EXPECT_EQ(cursorReadout(p, s, 1e-9, "nF", false),
              QString::fromUtf8("Cycle 2, point 431, E = \u221269.0 mV, C = 11.52 nF"));
    const CurvePoint d{1, 3, 0.2, -0.5e-9};
    EXPECT_EQ(cursorReadout(d, s, 1e-9, "nF", true),
              QString::fromUtf8("Cycle 1, point 3, E = 200.0 mV, \u0394C = \u22120.50 nF"));
    // The marker sits on the point: 1100 mV over 502 pixels, 20 nF over 441.
    const QPointF at = cursorPixel(CurvePoint{1, 0, 1.0, 10e-9}, s, 441);
    EXPECT_DOUBLE_EQ(at.x(), 502);
    EXPECT_DOUBLE_EQ(at.y(), 220.5);
}
