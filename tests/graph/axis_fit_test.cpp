#include "core/number_reader.h"
#include "graph/axis_fit.h"
#include "graph/grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One cycle of five points at -100, 450, 1000, 450, -100 mV with the given
// capacitances (F), all recorded.
MeasurementState oneCycle(std::vector<double> values) {
    MeasurementState m;
    m.pointsPerCycle = 4;
    m.sweepPotentials = {-0.1, 0.45, 1.0, 0.45, -0.1};
    m.capacitanceTable = {std::vector<double>(5, 0), values};
    m.cycleIndex = 1;
    m.pointIndex = 5;
    return m;
}

const CurveChoice kNormal{0, 1, 0, 1};
const CurveChoice kDifference{0, 1, 1, 1};

} // namespace

TEST(FitLimits, RoundLimitsAroundTheCurveShown) {
    struct Case {
        const char* name;
        std::vector<double> values;
        CurveChoice curves;
        double damping;
        double unit;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        // 12.3 .. 17.8 nF: a span of 5.5 gives lines every 0.5 nF.
        {"a typical curve", {12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9}, kNormal, 0, 1e-9, "12", "18"},
        {"in pF", {12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9}, kNormal, 0, 1e-12, "12000", "18000"},
        // Falling minus rising half: 13 - 12.3 = 0.7 and 16 - 15 = 1 nF
        // (and 0 at the turning point).
        {"the difference graph",
         {12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9},
         kDifference,
         0,
         1e-9,
         "0",
         "1"},
        // Smoothed by half: 12.3, 13.65, 15.725, 15.8625, 14.43 nF.
        {"smoothed as drawn",
         {12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9},
         kNormal,
         0.5,
         1e-9,
         "12.2",
         "16"},
        // Flat at 15 nF: 13.5 .. 16.5 widened to lines every 0.2 nF.
        {"a flat curve", {15e-9, 15e-9, 15e-9, 15e-9, 15e-9}, kNormal, 0, 1e-9, "13.4", "16.6"},
        {"flat at zero", {0, 0, 0, 0, 0}, kNormal, 0, 1e-9, "-1", "1"},
        {"negative values",
         {-3.3e-12, -1e-12, 2.2e-12, 0, -2e-12},
         kNormal,
         0,
         1e-12,
         "-3.5",
         "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto limits = fitLimits(oneCycle(c.values), c.curves, c.damping, c.unit);
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->lowerText, QString(c.lower));
        EXPECT_EQ(limits->upperText, QString(c.upper));
        EXPECT_DOUBLE_EQ(limits->lower, readNumber(QString(c.lower)));
        EXPECT_DOUBLE_EQ(limits->upper, readNumber(QString(c.upper)));
    }
}

TEST(FitLimits, TheUnmeasuredFinalCellOfARunIsLeftOut) {
    // Three cycles that ended by themselves: the final cell (3, 4) holds no
    // measured point. Every difference of the curve is 0.7 or 1 nF; the
    // cell read as 0 would give (0 - 13.7) nF at the first potential.
    MeasurementState m = oneCycle({12.3e-9, 15e-9, 17.8e-9, 16e-9, 13e-9});
    m.capacitanceTable.push_back({13e-9, 15.1e-9, 17.9e-9, 16.1e-9, 13.7e-9});
    m.capacitanceTable.push_back({13.7e-9, 15.2e-9, 18e-9, 16.2e-9, 0});
    m.cycleCount = 3;
    m.cycleIndex = 3;
    m.pointIndex = 4;
    const auto limits = fitLimits(m, kDifference, 0, 1e-9);
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(limits->lowerText, QString("0"));
    EXPECT_EQ(limits->upperText, QString("1"));
    const auto reference = fitLimits(m, CurveChoice{0, 1, 3, 1}, 0, 1e-9);
    ASSERT_TRUE(reference.has_value());
    EXPECT_GT(reference->lower, -1);
}

TEST(FitLimits, NothingShownNothingFitted) {
    MeasurementState empty = oneCycle({1e-9, 2e-9, 3e-9, 4e-9, 5e-9});
    empty.pointIndex = 0;
    EXPECT_FALSE(fitLimits(empty, kNormal, 0, 1e-9).has_value());
    // A cycle beyond the table; values that are not numbers.
    EXPECT_FALSE(
        fitLimits(oneCycle({1e-9, 2e-9, 3e-9, 4e-9, 5e-9}), CurveChoice{2, 7, 0, 1}, 0, 1e-9)
            .has_value());
    EXPECT_FALSE(fitLimits(oneCycle({NAN, NAN, NAN, NAN, NAN}), kNormal, 0, 1e-9).has_value());
}

TEST(WheelZoom, ValueUnderThePointerStaysThere) {
    // Limits, the pointer's row on a 441-pixel axis, wheel steps.
    struct Case {
        double lower, upper;
        int row;
        double notches;
    };
    const Case cases[] = {
        {0, 100, 220, 1}, {0, 100, 220, -1}, {0, 100, 0, 3},       {0, 100, 441, -2},
        {12, 18, 37, 1},  {100, 0, 100, 1},  {-3.5, 7.25, 400, 5}, {40, 41, 220, -4},
    };
    const int height = 441;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << " .. " << c.upper << " row " << c.row
                                        << " notches " << c.notches);
        auto valueAt = [&](double lower, double upper) {
            return (height - c.row) * (upper - lower) / height + lower;
        };
        const double before = valueAt(c.lower, c.upper);
        const auto zoomed = zoomLimits(c.lower, c.upper, before, wheelZoomFactor(c.notches));
        ASSERT_TRUE(zoomed.has_value());
        // As the edits will read the texts back, rounded to the decimals of
        // their grid's numbers: within a unit of the last of them.
        const double lower = readNumber(zoomed->lowerText);
        const double upper = readNumber(zoomed->upperText);
        EXPECT_EQ(lower, zoomed->lower);
        EXPECT_EQ(upper, zoomed->upper);
        const int decimals = stepDecimals(gridStep(lower, upper).step);
        const double unit = std::pow(10.0, -decimals);
        for (const QString& text : {zoomed->lowerText, zoomed->upperText})
            EXPECT_LE(text.size() - 1 - text.indexOf(u'.'),
                      text.contains(u'.') ? decimals : text.size())
                << text.toStdString();
        EXPECT_NEAR(std::fabs(upper - lower),
                    std::fabs(c.upper - c.lower) * std::pow(0.8, c.notches), unit);
        EXPECT_NEAR(valueAt(lower, upper), before, unit);
    }
    // The zoom that gave 13.1186 .. 16.9586 lands on the grid's tenths.
    const auto tenths = zoomLimits(12, 18, 15.107222, 0.64);
    ASSERT_TRUE(tenths.has_value());
    EXPECT_EQ(tenths->lowerText, QString("13.1"));
    EXPECT_EQ(tenths->upperText, QString("17"));
    // A turn too small to move the rounded limits leaves them where they are.
    const auto small = zoomLimits(0, 100, 50, wheelZoomFactor(1.0 / 120));
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->lower, 0);
    EXPECT_EQ(small->upper, 100);
    EXPECT_DOUBLE_EQ(wheelZoomFactor(1), 0.8);
    EXPECT_DOUBLE_EQ(wheelZoomFactor(-1), 1.25);
}

TEST(WheelZoom, PanByATenthOfTheSpan) {
    const auto up = panLimits(0, 100, kWheelPanFraction);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->lowerText, QString("10"));
    EXPECT_EQ(up->upperText, QString("110"));
    const auto down = panLimits(12, 18, -2 * kWheelPanFraction);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->lowerText, QString("10.8"));
    EXPECT_EQ(down->upperText, QString("16.8"));
    // A reversed axis moves towards its upper limit too.
    const auto reversed = panLimits(100, 0, kWheelPanFraction);
    ASSERT_TRUE(reversed.has_value());
    EXPECT_EQ(reversed->lowerText, QString("90"));
    EXPECT_EQ(reversed->upperText, QString("-10"));
}

TEST(WheelZoom, RefusesAxesItCannotShow) {
    // Narrower than a millionth of the values, wider than 1e15, or equal.
    EXPECT_FALSE(zoomLimits(1000, 1000.000001, 1000, 0.8).has_value());
    EXPECT_FALSE(zoomLimits(-1e15, 1e15, 0, 1.25).has_value());
    EXPECT_FALSE(zoomLimits(5, 5, 5, 0.8).has_value());
    EXPECT_FALSE(zoomLimits(0, 100, 50, 0).has_value());
    EXPECT_FALSE(panLimits(0, 1e15, 0.1).has_value());
    EXPECT_FALSE(zoomLimits(0, 100, NAN, 0.8).has_value());
}
