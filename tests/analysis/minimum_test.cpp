/*
 * Tests findMinimum on sampled parabolas: clean, noisy, and with the bottom near either end. It
 * also tests splitCycle and analysedCycle on a small hand-built measurement state. The clean
 * bottom lies between samples, so the test checks that the minimum is placed between points rather
 * than at the lowest sample.
 */
#include "analysis/branches.h"
#include "analysis/capacitance_minimum.h"
#include "graph/curve_plot.h"
#include "synthetic_curves.h"

#include <gtest/gtest.h>

namespace {

// 20 µF at E_m rising as a parabola; 1 mV steps from -300 mV.
Curve parabola(double em) {
    // 601 points from −0.3 V in 1 mV steps reach +0.3 V. The factor 1000·(E − E_m)² doubles the
    // capacitance about 31.6 mV from the bottom.
    return sampled(-0.3, 0.001, 601,
                   [em](double e) { return 20e-6 * (1 + 1000 * (e - em) * (e - em)); });
}

} // namespace

TEST(CapacitanceMinimum, AParabolaBottomIsFoundBetweenThePoints) {
    const Curve c = parabola(0.01234);
    const auto m = findMinimum(c.potentials, c.capacitances);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->atEdge);
    // 12.34 mV lies between the 12 and 13 mV samples, so this tight tolerance needs a result
    // between the points.
    EXPECT_NEAR(m->potential, 0.01234, 1e-9);
    EXPECT_NEAR(m->capacitance, 20e-6, 1e-15);

    const Curve noisy = withNoise(c, kNoise);
    const auto n = findMinimum(noisy.potentials, noisy.capacitances);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->potential, 0.01234, 3 * 0.0005);
    EXPECT_NEAR(n->capacitance, 20e-6, 3 * 0.01 * 20e-6);
}

TEST(CapacitanceMinimum, ALowestPointWithinTheHalfWidthOfAnEndIsTakenAsItStands) {
    struct Case {
        double em;
        int index;
        bool atEdge;
    };
    // The lowest point at 0, at W - 1 (edge), at W (a full window), at the far end.
    for (const Case k : {Case{-0.3, 0, true}, Case{-0.296, 4, true}, Case{-0.2951, 5, false},
                         Case{0.31, 600, true}}) {
        const Curve c = parabola(k.em);
        // With a half-width of 5, E_m = −0.296 V puts the lowest sample at index 4, one short of a
        // full window. −0.2951 V is nearest −0.295 V at index 5, and 0.31 V lies beyond the last
        // sample, index 600.
        const auto m = findMinimum(c.potentials, c.capacitances, 5);
        ASSERT_TRUE(m) << k.em;
        EXPECT_EQ(m->index, k.index) << k.em;
        EXPECT_EQ(m->atEdge, k.atEdge) << k.em;
        if (k.atEdge) {
            // At an edge the sample itself is returned, so the check uses equality rather than
            // nearness.
            EXPECT_EQ(m->potential, c.potentials[static_cast<size_t>(k.index)]);
            EXPECT_EQ(m->capacitance, c.capacitances[static_cast<size_t>(k.index)]);
        } else {
            EXPECT_NEAR(m->potential, k.em, 1e-9);
        }
    }
    // All-NaN capacitances give no minimum.
    EXPECT_FALSE(findMinimum({0.1, 0.2}, {NAN, NAN}));
}

TEST(Branches, ACycleSplitsAtItsTurnSmoothedAsTheGraphSmoothsIt) {
    MeasurementState m;
    m.pointsPerCycle = 4;
    m.sweepPotentials = {0, 0.1, 0.2, 0.1, 0};
    // Cycle 1's five points rise 0 → 0.2 V and fall back, turning at 0.2 V, the third point.
    m.capacitanceTable = {{}, {1, 2, 3, 4, 5}, {9, 9, 9, 0, 0}};
    m.cycleIndex = 2;
    m.pointIndex = 3; // cycle 2 holds its forward branch only

    const CycleBranches raw = splitCycle(m, 1, 0);
    EXPECT_EQ(raw.forward.capacitances, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(raw.reverse.capacitances, (std::vector<double>{4, 5}));
    EXPECT_EQ(raw.reverse.potentials, (std::vector<double>{0.1, 0}));
    EXPECT_EQ(raw.reverse.firstPoint, 3);

    // Half of the previous value carried over, on across the turn.
    const CycleBranches smooth = splitCycle(m, 1, 0.5);
    // With 0.5, each value is half the previous one plus half the raw one: 1, 1.5, 2.25. Across
    // the turn, 0.5·2.25 + 0.5·4 = 3.125, then 0.5·3.125 + 0.5·5 = 4.0625.
    EXPECT_EQ(smooth.forward.capacitances, (std::vector<double>{1, 1.5, 2.25}));
    EXPECT_EQ(smooth.reverse.capacitances, (std::vector<double>{3.125, 4.0625}));

    // Cycle 2, with three points recorded, holds only its forward branch; cycle 3 has not begun,
    // so it is empty.
    const CycleBranches measuring = splitCycle(m, 2, 0);
    EXPECT_EQ(measuring.forward.size(), 3);
    EXPECT_EQ(measuring.reverse.size(), 0);
    EXPECT_EQ(splitCycle(m, 3, 0).forward.size(), 0);

    EXPECT_EQ(analysedCycle(m, static_cast<int>(CurveSelection::SelectedCycle), 1), 1);
    EXPECT_EQ(analysedCycle(m, static_cast<int>(CurveSelection::LastCycle), 1), 2);
    m.pointIndex = 0; // the next cycle has not begun yet
    // With all cycles shown and cycle 2 not yet holding a point, the analysis falls back to cycle
    // 1.
    EXPECT_EQ(analysedCycle(m, static_cast<int>(CurveSelection::AllCycles), 1), 1);
}
