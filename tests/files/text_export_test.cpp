/*
 * Tests textExportBytes, which writes a measurement as tab-separated text: a head of setup texts
 * and description lines, then one row of potential and capacitance for each recorded point.
 * threeCycles builds a sweep from -100 to 0 mV with every capacitance at 15 pF and sets how far
 * the run got. The tests check the row count and the decimals used. Potentials take one decimal in
 * complete cycles and two in the last cycle. Capacitances take the display decimals plus two, but
 * never coarser than one picofarad.
 */
#include "files/text_export.h"

#include "measurement/sweep_program.h"

#include <gtest/gtest.h>

namespace {

SetupTexts exportTexts() {
    SetupTexts t;
    t[SetupKey::CMin] = "0";
    t[SetupKey::CMax] = "abc"; // not a number: written as it stands
    t[SetupKey::CUnits] = "pF";
    t[SetupKey::Damping] = "5";
    t[SetupKey::DampingUnits] = "ms";
    t[SetupKey::PMin] = "-100";
    t[SetupKey::PMax] = "0";
    t[SetupKey::SweepSpeed] = "100";
    t[SetupKey::PotentialStep] = "50";
    t[SetupKey::Cycles] = "3";
    return t;
}

// -100 .. 0 mV in 50 mV steps: 4 steps per cycle, 3 cycles of 15 pF.
MeasurementState threeCycles(int cycleIndex, int pointIndex) {
    MeasurementState m;
    m.potentialStep = 0.05;
    m.cycleCount = 3;
    // The range is in volts: -0.1 .. 0.0 V with a 0.05 V step gives -100, -50, 0, -50, -100 mV in
    // each cycle.
    buildSweepProgram(m, -0.1, 0.0);
    sizeCapacitanceTable(m);
    for (auto& row : m.capacitanceTable)
        std::fill(row.begin(), row.end(), 15e-12);
    // cycleIndex and pointIndex set which points count as recorded.
    m.cycleIndex = cycleIndex;
    m.pointIndex = pointIndex;
    return m;
}

const QByteArray kHead = "Morvane\r\n"
                         "Current: 0 .. abc pF\r\n"
                         "Damping: 5 ms\r\n"
                         "Potential min: -100 mV\r\n"
                         "Potential max: 0 mV\r\n"
                         "Sweep speed: 100 mV/s\r\n"
                         "Potential step: 50 mV\r\n"
                         "Number of cycles: 3\r\n"
                         "Point\tPotential\tCapacit\r\n"
                         "\tmV\tmV\tpF\r\n";

TEST(TextExport, NoRecordedPointsGivesTheHeadOnly) {
    // Neither cycle 0 nor cycle 1 at point 0 has a recorded point.
    EXPECT_EQ(textExportBytes(exportTexts(), {}, threeCycles(0, 0), 1e-12, 2), kHead);
    EXPECT_EQ(textExportBytes(exportTexts(), {}, threeCycles(1, 0), 1e-12, 2), kHead);
}

TEST(TextExport, CompleteCyclesTakeOneDecimalTheLastTwo) {
    const QByteArray bytes =
        textExportBytes(exportTexts(), {"Gold", "KCl"}, threeCycles(3, 2), 1e-12, 2);
    ASSERT_TRUE(bytes.startsWith("Morvane\r\nGold\r\nKCl\r\nCurrent: "));
    // The +11 skips the units line "\tmV\tmV\tpF\r\n". Splitting on '\n' leaves each '\r' in its
    // row.
    const QList<QByteArray> rows = bytes.mid(bytes.indexOf("\tmV\tmV\tpF\r\n") + 11).split('\n');
    // Two complete cycles of 5 points each, plus 2 points of cycle 3, give 12 rows.
    ASSERT_EQ(rows.size(), 13); // 12 rows and what follows the last line end
    // Display decimals 2 plus two gives the four capacitance decimals.
    EXPECT_EQ(rows[0], "-100.0\t15.0000\r");
    EXPECT_EQ(rows[2], "0.0\t15.0000\r"); // the turning point: no "-0.0"
    EXPECT_EQ(rows[9], "-100.0\t15.0000\r");
    EXPECT_EQ(rows[10], "-100.00\t15.0000\r");
    EXPECT_EQ(rows[11], "-50.00\t15.0000\r");
    EXPECT_TRUE(rows[12].isEmpty());
}

TEST(TextExport, RunStoppedInCycleOneHasTwoDecimalsEverywhere) {
    // The run stopped at point 3 of cycle 1, so it has 3 rows. Display decimals 0 give 2
    // capacitance decimals.
    const QByteArray bytes = textExportBytes(exportTexts(), {}, threeCycles(1, 3), 1e-12, 0);
    EXPECT_TRUE(
        bytes.endsWith(kHead.right(11) + "-100.00\t15.00\r\n-50.00\t15.00\r\n0.00\t15.00\r\n"));
}

// In uF with the axis decimals of a few uF, the capacitance still shows
// every picofarad; in pF the display's decimals already do and stay.
TEST(TextExport, CapacitancesNeverCoarserThanOnePicofarad) {
    MeasurementState m = threeCycles(1, 1);
    m.capacitanceTable[1][0] = 2.345678e-6;
    // In uF, 1 + 2 decimals would hide picofarads, so 6 decimals are used.
    EXPECT_TRUE(textExportBytes(exportTexts(), {}, m, 1e-6, 1).endsWith("\t2.345678\r\n"));
    EXPECT_TRUE(textExportBytes(exportTexts(), {}, m, 1e-12, 1).endsWith("\t2345678.000\r\n"));
}

} // namespace
