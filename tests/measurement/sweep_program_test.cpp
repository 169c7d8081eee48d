/*
 * Checks how the sweep edits become numbers and how a cycle's sweep and the capacitance table are
 * laid out from them. The apply…Text functions parse the speed, step and cycle-count texts into a
 * MeasurementState, updatePointPeriod divides step by speed, and takeSweepText chains the two.
 * buildSweepProgram turns the step and two potentials into a rising-then-falling list of
 * potentials, and sizeCapacitanceTable gives the table rows of that length. prepareRunLayout does
 * both into a separate RunLayout, and the state changes only when applyRunLayout puts it in.
 */
#include "app/run_messages.h"
#include "measurement/sweep_program.h"

#include <gtest/gtest.h>

// Texts are read in thousandths: speed 100 becomes 0.1 and step 1 becomes 0.001, so the period is
// 0.001 / 0.1 = 0.01 s. With 50 and 2 it is 0.002 / 0.05 = 0.04 s, written as 40.0 ms.
TEST(SweepValues, EditsGivePeriodAndTexts) {
    MeasurementState m;
    EXPECT_TRUE(applySweepSpeedText(m, u"100"));
    EXPECT_TRUE(applyPotentialStepText(m, u"1"));
    EXPECT_TRUE(updatePointPeriod(m));
    EXPECT_DOUBLE_EQ(m.sweepSpeed, 0.1);
    EXPECT_DOUBLE_EQ(m.potentialStep, 0.001);
    EXPECT_DOUBLE_EQ(m.pointPeriod, 0.01);
    EXPECT_EQ(pointPeriodText(m.pointPeriod), "Measurement period: 10.0 ms");

    EXPECT_TRUE(applySweepSpeedText(m, u"50"));
    EXPECT_TRUE(applyPotentialStepText(m, u"2"));
    EXPECT_TRUE(updatePointPeriod(m));
    EXPECT_EQ(pointPeriodText(m.pointPeriod), "Measurement period: 40.0 ms");
}

// A period shorter than a tenth of a millisecond is not written as 0.1 ms.
TEST(SweepValues, PeriodTextsHaveThePrecisionThePeriodNeeds) {
    // Milliseconds keep at least one decimal and as many more as the value needs: 2 s is 2000.0,
    // 0.0000125 s is 0.0125, and an endless 1/3 s stops at 333.3.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.01, "10.0"},      {2.0, "2000.0"},   {0.001, "1.0"},     {0.00005, "0.05"},
        {0.000125, "0.125"}, {0.00125, "1.25"}, {1 / 3.0, "333.3"}, {0.0000125, "0.0125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodMillisecondsText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(pointPeriodText(0.00005), "Measurement period: 0.05 ms");
}

// Each refused text returns false and leaves its value as it was; the cycle count, never set,
// stays 0.
TEST(SweepValues, ZeroNegativeOrEmptyChangeNothing) {
    MeasurementState m;
    applySweepSpeedText(m, u"100");
    applyPotentialStepText(m, u"1");
    for (const char16_t* text : {u"0", u"-5", u"", u"  ", u"-"}) {
        EXPECT_FALSE(applySweepSpeedText(m, text));
        EXPECT_FALSE(applyPotentialStepText(m, text));
        EXPECT_FALSE(applyCycleCountText(m, text));
    }
    EXPECT_DOUBLE_EQ(m.sweepSpeed, 0.1);
    EXPECT_DOUBLE_EQ(m.potentialStep, 0.001);
    EXPECT_EQ(m.cycleCount, 0);
    EXPECT_TRUE(applyCycleCountText(m, u"3.7")); // the integer reader stops at "."
    EXPECT_EQ(m.cycleCount, 3);
}

// updatePointPeriod needs both the step and the speed; with the speed missing it returns false and
// pointPeriod keeps its initial 0.
TEST(SweepValues, NoPeriodUntilBothValuesAreKnown) {
    MeasurementState m;
    EXPECT_TRUE(applyPotentialStepText(m, u"1"));
    EXPECT_FALSE(updatePointPeriod(m)); // no sweep speed yet: nothing divided
    EXPECT_EQ(m.pointPeriod, 0);
    applySweepSpeedText(m, u"100");
    EXPECT_TRUE(updatePointPeriod(m));
    EXPECT_DOUBLE_EQ(m.pointPeriod, 0.01);
}

TEST(SweepValues, AnEditedTextRecomputesThePeriodOnlyWhenItCan) {
    MeasurementState m;
    // A step alone gives no period; the speed that follows does.
    EXPECT_FALSE(takeSweepText(m, SweepText::PotentialStep, u"2"));
    EXPECT_EQ(m.pointPeriod, 0);
    EXPECT_TRUE(takeSweepText(m, SweepText::SweepSpeed, u"100"));
    EXPECT_DOUBLE_EQ(m.pointPeriod, 0.02);
    // A text not taken keeps the period; the cycle count never touches it.
    EXPECT_FALSE(takeSweepText(m, SweepText::SweepSpeed, u"0"));
    EXPECT_FALSE(takeSweepText(m, SweepText::Cycles, u"4"));
    EXPECT_EQ(m.cycleCount, 4);
    EXPECT_DOUBLE_EQ(m.pointPeriod, 0.02);
}

// A 1 mV step over −0.1 to 1.0 V is 1,100 steps up and 1,100 back, so 2,200 points and 2,201
// potentials, with the turn at index 1,100 and the last potential equal to the first.
TEST(SweepProgram, DefaultSweepHas2200Points) {
    MeasurementState m;
    applyPotentialStepText(m, u"1");
    ASSERT_EQ(buildSweepProgram(m, -100 * 0.001, 1000 * 0.001), SweepProgramResult::Built);
    EXPECT_EQ(m.pointsPerCycle, 2200);
    ASSERT_EQ(m.sweepPotentials.size(), 2201u);
    EXPECT_EQ(m.sweepPotentials[1100], 1.0);
    EXPECT_EQ(m.sweepPotentials[0], -0.1);
    EXPECT_EQ(m.sweepPotentials[2200], m.sweepPotentials[0]);
    for (int i = 0; i <= 2200; ++i)
        ASSERT_EQ(m.sweepPotentials[size_t(i)], m.sweepPotentials[size_t(2200 - i)]);
    // The 0 mV point, formed in extended precision, is a hair below zero.
    EXPECT_LT(m.sweepPotentials[100], 0);
    EXPECT_GT(m.sweepPotentials[100], -1e-15);
}

// The turn lies at the whole number of steps nearest the span. A span of 10.4 steps gives 10 (20
// points, turn at 0.010 V) and 10.6 gives 11 (22 points, turn at 0.011 V), so the turn is never
// more than half a step off.
TEST(SweepProgram, TurningPointWithinHalfAStep) {
    struct Case {
        double max;
        int points;
        double turn;
    } cases[] = {{0.0104, 20, 0.010}, {0.0106, 22, 0.011}};
    for (const Case& c : cases) {
        MeasurementState m;
        applyPotentialStepText(m, u"1");
        ASSERT_EQ(buildSweepProgram(m, 0, c.max), SweepProgramResult::Built);
        EXPECT_EQ(m.pointsPerCycle, c.points);
        EXPECT_NEAR(m.sweepPotentials[size_t(c.points / 2)], c.turn, 1e-15);
    }
}

// With a 10 mV step, 0.1 V to 0 V still spans 10 steps each way, giving 20 points. A 4 mV span is
// 0.4 of a step, so the sweep shrinks to a single potential and no points.
TEST(SweepProgram, ReversedTinyAndImpossibleRanges) {
    MeasurementState m;
    applyPotentialStepText(m, u"10");
    ASSERT_EQ(buildSweepProgram(m, 0.1, 0), SweepProgramResult::Built);
    EXPECT_EQ(m.pointsPerCycle, 20);
    EXPECT_GT(m.sweepPotentials[10], 0.1); // rises from the lower edit's value
    ASSERT_EQ(buildSweepProgram(m, 0, 0.004), SweepProgramResult::Built);
    EXPECT_EQ(m.pointsPerCycle, 0);
    EXPECT_EQ(m.sweepPotentials, std::vector<double>{0.0});

    MeasurementState noStep;
    // Without a step nothing is built and the list stays empty. A span of 2e300 is refused as
    // TooLarge, and the state keeps its previous layout.
    EXPECT_EQ(buildSweepProgram(noStep, 0, 1), SweepProgramResult::NoStep);
    EXPECT_TRUE(noStep.sweepPotentials.empty());
    EXPECT_EQ(buildSweepProgram(m, -1e300, 1e300), SweepProgramResult::TooLarge);
    EXPECT_EQ(m.pointsPerCycle, 0); // left as it was
}

// The table has cycleCount + 1 rows of pointsPerCycle + 1 cells, so 3 cycles of 20 points give 4
// rows of 21. Growing to 5 cycles adds rows of zeros and keeps the 7 already stored in row 1.
TEST(SweepProgram, RunSizeKeepsOldCells) {
    MeasurementState m;
    applyPotentialStepText(m, u"10");
    applyCycleCountText(m, u"3");
    buildSweepProgram(m, 0, 0.1);
    EXPECT_EQ(m.pointsPerCycle, 20);
    ASSERT_TRUE(sizeCapacitanceTable(m));
    ASSERT_EQ(m.capacitanceTable.size(), 4u);
    for (const auto& row : m.capacitanceTable)
        EXPECT_EQ(row.size(), 21u);
    m.capacitanceTable[1][5] = 7;
    applyCycleCountText(m, u"5");
    ASSERT_TRUE(sizeCapacitanceTable(m));
    EXPECT_EQ(m.capacitanceTable.size(), 6u);
    EXPECT_EQ(m.capacitanceTable[1][5], 7);
    EXPECT_EQ(m.capacitanceTable[5][20], 0);

    applyCycleCountText(m, u"2000000000");
    EXPECT_FALSE(sizeCapacitanceTable(m)); // far beyond memory: refused, unchanged
    EXPECT_EQ(m.capacitanceTable.size(), 6u);
}

// A run start prepares its sweep program and table first; the measurement
// changes only when the prepared layout is applied, and then it equals the
// sweep program and table sized in place.
TEST(SweepProgram, APreparedRunLayoutChangesNothingUntilApplied) {
    // before holds a 2-cycle, 10-point layout with a value in [1][3] and the index in cycle 2;
    // each case starts from a fresh copy of it.
    MeasurementState m;
    applyPotentialStepText(m, u"10");
    applyCycleCountText(m, u"2");
    buildSweepProgram(m, 0, 0.05);
    ASSERT_TRUE(sizeCapacitanceTable(m));
    m.capacitanceTable[1][3] = 7;
    m.cycleIndex = 2;
    const MeasurementState before = m;

    struct Case {
        const char16_t* cycles;
        double potMax;
        RunLayoutResult result;
    };
    const Case cases[] = {
        {u"4", 0.1, RunLayoutResult::Ready},  // more rows, longer rows
        {u"1", 0.02, RunLayoutResult::Ready}, // fewer rows, shorter rows
        {u"3", 1e300, RunLayoutResult::TooLarge},
        {u"2000000000", 0.1, RunLayoutResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.cycles).toStdString());
        MeasurementState prepared = before;
        applyCycleCountText(prepared, c.cycles);
        // expected is copied after the new cycle count is taken but before prepareRunLayout, so it
        // shows what building and sizing in place would give from the same start.
        MeasurementState expected = prepared;
        RunLayout layout;
        ASSERT_EQ(prepareRunLayout(prepared, 0, c.potMax, layout), c.result);
        // Whatever the result, prepareRunLayout leaves the state's table, potentials and point
        // count as they were; what it builds lives only in layout.
        EXPECT_EQ(prepared.capacitanceTable, before.capacitanceTable);
        EXPECT_EQ(prepared.sweepPotentials, before.sweepPotentials);
        EXPECT_EQ(prepared.pointsPerCycle, before.pointsPerCycle);
        // A refused layout is never applied, so the comparison with the in-place build is made
        // only for Ready.
        if (c.result != RunLayoutResult::Ready)
            continue;
        applyRunLayout(prepared, std::move(layout));
        ASSERT_EQ(buildSweepProgram(expected, 0, c.potMax), SweepProgramResult::Built);
        ASSERT_TRUE(sizeCapacitanceTable(expected));
        EXPECT_EQ(prepared.pointsPerCycle, expected.pointsPerCycle);
        EXPECT_EQ(prepared.sweepPotentials, expected.sweepPotentials);
        EXPECT_EQ(prepared.capacitanceTable, expected.capacitanceTable);
        // Cell [1][3] survives both growing and shrinking, since even the 1-cycle, 4-point case
        // keeps row 1 and five cells.
        EXPECT_EQ(prepared.capacitanceTable[1][3], 7);
    }

    MeasurementState noCycles = before;
    noCycles.cycleCount = 0;
    RunLayout layout;
    // A zero cycle count is refused as NoCycles even though a step is set; a state with one cycle
    // but no step is refused as NoStep.
    EXPECT_EQ(prepareRunLayout(noCycles, 0, 0.1, layout), RunLayoutResult::NoCycles);
    MeasurementState noStep;
    noStep.cycleCount = 1;
    EXPECT_EQ(prepareRunLayout(noStep, 0, 0.1, layout), RunLayoutResult::NoStep);
}
