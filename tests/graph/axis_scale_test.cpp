/*
 * Checks how scaleAxes turns the typed axis limits in AxisControls into the scales, limits, unit
 * and decimals of a GraphScale plus the returned AxisLabels, and how Decimals picks a count of
 * decimals from a magnitude and a span. The controls helper fixes everything the tests do not
 * vary, so each test changes only the fields it is about. Several tests call scaleAxes twice on
 * the same GraphScale to show which fields an unusable input leaves as the previous call set them.
 */
#include "graph/axis_scale.h"

#include <gtest/gtest.h>

namespace {

// The difference limits -5 .. 5 only matter when graphType is set to a difference type, as
// DifferenceTypesTakeTheDifferenceLimits shows; graph type 0 uses the current limits.
AxisControls controls(QString potMin, QString potMax, QString currMin, QString currMax, int unit) {
    AxisControls c;
    c.potMin = potMin;
    c.potMax = potMax;
    c.currMin = currMin;
    c.currMax = currMax;
    c.diffMin = "-5";
    c.diffMax = "5";
    c.unitIndex = unit;
    c.graphType = 0;
    c.width = 502;
    c.height = 441;
    return c;
}

// Unit indexes as scaleAxes reads them: with index 1 the unit factor is 1e-9, with 0 a typed 100
// becomes 1e-10 F.
constexpr int pF = 0, nF = 1;

} // namespace

// Each case is a magnitude m, a span r and the expected count: m alone sets it (5 gives 3, 1000
// gives 1, 1001 gives 0, very small m stops at 6), and a span under 0.1 adds decimals, so m = 5
// goes from 3 at r = 0.1 to 4 at r = 0.0999 and 5 at r = 0.
TEST(Decimals, FollowsMagnitudeThenNarrowSpan) {
    struct Case {
        double m, r;
        int d;
    } cases[] = {
        {5, 1, 3},    {10, 1, 3},     {10.5, 1, 2},     {100, 1, 2},  {1000, 1, 1},
        {1001, 1, 0}, {1e9, 1, 0},    {1, 1, 4},        {0.1, 1, 5},  {0.01, 1, 6},
        {1e-9, 1, 6}, {0, 1, 6},      {1001, 0.001, 2}, {1, 0.05, 5}, {0.01, 0.001, 7},
        {5, 0.1, 3},  {5, 0.0999, 4}, {5, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimals(c.m, c.r), c.d) << c.m << " " << c.r;
    // Never runs away on values that are no numbers.
    EXPECT_LE(Decimals(std::numeric_limits<double>::infinity(), 0), 7);
    EXPECT_LE(Decimals(std::numeric_limits<double>::quiet_NaN(), 1), 7);
}

// Potentials are typed in mV but kept in volts, so a 1 mV span such as 1000 .. 1001 needs 3
// decimals and 10000 .. 10001 needs 4.
TEST(ScaleAxes, PotentialDecimalsFromTheLimits) {
    struct Case {
        const char* min;
        const char* max;
        int decimals;
    } cases[] = {{"-100", "1000", 1}, {"-500", "500", 1},  {"200", "250", 1},
                 {"0", "5", 3},       {"1000", "1001", 3}, {"10000", "10001", 4}};
    for (const Case& c : cases) {
        GraphScale s;
        scaleAxes(controls(c.min, c.max, "0", "100", nF), s);
        EXPECT_EQ(s.potDecimals, c.decimals) << c.min << " .. " << c.max;
    }
}

TEST(ScaleAxes, DefaultAxesGiveScalesLimitsAndLabels) {
    GraphScale s;
    const AxisLabels labels = scaleAxes(controls("-100", "1000", "0", "100", nF), s);
    // The scales are pixels per volt and per farad: 502 pixels over 1.1 V, and 441 pixels over 100
    // nF = 1e-7 F.
    EXPECT_DOUBLE_EQ(s.potMin, -0.1);
    EXPECT_DOUBLE_EQ(s.potMax, 1.0);
    EXPECT_EQ(s.potAxisMin, s.potMin);
    EXPECT_DOUBLE_EQ(s.potScale, 502 / 1.1);
    EXPECT_EQ(s.capAxisMin, 0);
    EXPECT_DOUBLE_EQ(s.capAxisMax, 1e-7);
    EXPECT_DOUBLE_EQ(s.capScale, 441 / 1e-7);
    EXPECT_EQ(s.capUnitFactor, 1e-9);
    EXPECT_EQ(s.capDecimals, 2);
    EXPECT_EQ(labels.potMin, "-100");
    EXPECT_EQ(labels.potMax, "1000");
    EXPECT_EQ(labels.capMin, QString("0"));
    EXPECT_EQ(labels.capMax, QString("100"));
}

TEST(ScaleAxes, CapacitanceDecimalsAndUnits) {
    struct Case {
        const char* min;
        const char* max;
        int unit;
        double axisMax;
        int decimals;
    } cases[] = {{"0", "100", nF, 1e-7, 2},
                 {"0", "1", nF, 1e-9, 4},
                 {"40", "41", nF, 41e-9, 3},
                 {"0", "100", pF, 1e-10, 2}};
    for (const Case& c : cases) {
        GraphScale s;
        scaleAxes(controls("-100", "1000", c.min, c.max, c.unit), s);
        EXPECT_DOUBLE_EQ(s.capAxisMax, c.axisMax) << c.min << " .. " << c.max;
        EXPECT_EQ(s.capDecimals, c.decimals) << c.min << " .. " << c.max;
    }
}

// Every non-zero graph type, the negative one included, takes the difference limits in place of 0
// .. 100.
TEST(ScaleAxes, DifferenceTypesTakeTheDifferenceLimits) {
    for (int type : {1, 2, 3, -1}) {
        GraphScale s;
        AxisControls c = controls("-100", "1000", "0", "100", nF);
        c.graphType = type;
        const AxisLabels labels = scaleAxes(c, s);
        EXPECT_DOUBLE_EQ(s.capAxisMin, -5e-9) << type;
        EXPECT_DOUBLE_EQ(s.capAxisMax, 5e-9) << type;
        EXPECT_EQ(labels.capMin, QString("-5"));
        EXPECT_EQ(labels.capMax, QString("5"));
    }
}

// An empty text reads as 0, so "" .. "0" gives equal limits: only potMin and potMax are stored,
// every other field keeps the first call's value, no capacitance labels come back and the
// potential label is the text as typed.
TEST(ScaleAxes, EqualPotentialLimitsKeepEverythingElse) {
    GraphScale s;
    scaleAxes(controls("-100", "1000", "0", "100", nF), s);
    const GraphScale before = s;
    const AxisLabels labels = scaleAxes(controls("", "0", "10", "20", pF), s);
    EXPECT_EQ(s.potMin, 0);
    EXPECT_EQ(s.potMax, 0);
    EXPECT_EQ(s.potAxisMin, before.potAxisMin);
    EXPECT_EQ(s.potScale, before.potScale);
    EXPECT_EQ(s.capAxisMax, before.capAxisMax);
    EXPECT_EQ(s.capUnitFactor, before.capUnitFactor);
    EXPECT_EQ(s.potDecimals, before.potDecimals);
    EXPECT_FALSE(labels.capMin.has_value());
    EXPECT_FALSE(labels.capMax.has_value());
    EXPECT_EQ(labels.potMin, "");
}

// Equal capacitance limits give an axis of 0 .. 1 F but keep the previous scale and unit factor,
// so the pF index is ignored; a fresh scale falls back to 1e-12.
TEST(ScaleAxes, EqualVerticalLimitsFallBackToOneFarad) {
    GraphScale s;
    scaleAxes(controls("-100", "1000", "0", "100", nF), s);
    const double scaleBefore = s.capScale;
    scaleAxes(controls("-100", "1000", "5", "5", pF), s);
    EXPECT_EQ(s.capAxisMin, 0);
    EXPECT_EQ(s.capAxisMax, 1);
    EXPECT_EQ(s.capUnitFactor, 1e-9); // pF not taken over
    EXPECT_EQ(s.capScale, scaleBefore);
    // Equal limits on a scale never set still give a usable unit.
    GraphScale fresh;
    scaleAxes(controls("-100", "1000", "5", "5", nF), fresh);
    EXPECT_EQ(fresh.capUnitFactor, 1e-12);
}

// Index -1 keeps the unit of the previous call; out-of-range index 7 on a fresh scale gives pF.
TEST(ScaleAxes, NoUnitItemKeepsTheLastUnit) {
    GraphScale s;
    scaleAxes(controls("-100", "1000", "0", "100", nF), s);
    scaleAxes(controls("-100", "1000", "0", "50", -1), s);
    EXPECT_EQ(s.capUnitFactor, 1e-9);
    EXPECT_DOUBLE_EQ(s.capAxisMax, 50e-9);
    GraphScale fresh;
    scaleAxes(controls("-100", "1000", "0", "50", 7), fresh);
    EXPECT_EQ(fresh.capUnitFactor, 1e-12);
    EXPECT_EQ(capUnitName(fresh.capUnitFactor), "pF");
    EXPECT_EQ(capUnitName(1e-6), "uF");
}

// Reversed limits give negative scales; resizing the plot afterwards changes only the
// pixels-per-unit, not the axis limits.
TEST(ScaleAxes, ReversedLimitsAndResizing) {
    GraphScale s;
    AxisControls c = controls("1000", "-100", "100", "0", nF);
    scaleAxes(c, s);
    EXPECT_LT(s.potScale, 0);
    EXPECT_LT(s.capScale, 0);
    c = controls("-100", "1000", "0", "100", nF);
    c.width = 1004;
    c.height = 882;
    scaleAxes(c, s);
    EXPECT_DOUBLE_EQ(s.potScale, 1004 / 1.1);
    EXPECT_DOUBLE_EQ(s.capScale, 882 / 1e-7);
    EXPECT_DOUBLE_EQ(s.capAxisMax, 1e-7);
}
