/*
 * Checks the run's progress and end texts, worked out from a plan or from a recorded measurement
 * state. runStanding turns the latest finished cycle and point into the cycle shown, a floored
 * percent and the seconds left. runStandingText, runTitle and the length, count and clock texts
 * turn such numbers into strings. runOutcome summarises a MeasurementState, and runEndLine,
 * recordedLine and runFaultReason phrase that summary together with the reason the run ended.
 */
#include "measurement/acquisition.h"
#include "measurement/run_outcome.h"
#include "measurement/run_timeline.h"

#include <gtest/gtest.h>

namespace {

// Three cycles of 2,000 points of 11 ms: 22.0 s a cycle.
const RunPlan kPlan{3, 2000, 0.011};

} // namespace

// Points done are (cycle − 1) × 2000 + point, held within the plan's 0 to 6,000. For cycle 2,
// point 1999 that is 3,999, so 66 % (3,999 / 6,000 = 66.65, floored) and 66 − 3,999 × 0.011 =
// 22.011 s left.
TEST(RunTimeline, StandingFromTheLatestFinishedPoint) {
    struct Case {
        int cycle, point;
        int shownCycle, percent;
        double secondsLeft;
    };
    const Case cases[] = {
        {1, -1, 1, 0, 66.0},                               // before the first point
        {1, 0, 1, 0, 66.0},                                // the first point is due at once
        {1, 1000, 1, 16, 55.0},                            // half of the first cycle
        {1, 2000, 2, 33, 44.0},                            // its last point opens cycle 2
        {2, 1999, 2, 66, 22.011}, {3, 1999, 3, 99, 0.011}, // 100 % only once the last point is in
        {3, 2000, 3, 100, 0.0},   {7, 9000, 3, 100, 0.0},  // beyond the plan: held to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << "/" << c.point);
        const RunStanding s = runStanding(kPlan, c.cycle, c.point);
        EXPECT_EQ(s.cycle, c.shownCycle);
        EXPECT_EQ(s.percent, c.percent);
        EXPECT_NEAR(s.secondsLeft, c.secondsLeft, 1e-9);
    }
    // 2,580 of 6,000 points is 43 %, and the 66 − 28.38 = 37.62 s left is shown rounded up as
    // 0:38.
    EXPECT_EQ(runStandingText(runStanding(kPlan, 2, 580), 3), "Cycle 2 of 3 · 43 % · 0:38 left");
    EXPECT_EQ(runTitle(43, "Morvane"), "43 % — Morvane");
}

TEST(RunTimeline, TextsOfLengthsAndCounts) {
    EXPECT_EQ(plannedLengthText(kPlan), "3 cycles × 22.0 s = 1 min 6 s");
    EXPECT_EQ(plannedLengthText({1, 40, 0.01}), "1 cycle × 0.4 s = 0.4 s");
    // 100 cycles of 400 s make 40,000 s, which is 11 h 6 min 40 s, shown rounded to the minute as
    // 11 h 7 min.
    EXPECT_EQ(plannedLengthText({100, 4000, 0.1}), "100 cycles × 400.0 s = 11 h 7 min");
    EXPECT_EQ(durationText(59.96), "1 min 0 s"); // never "60.0 s"
    EXPECT_EQ(countText(6002), "6,002");
    EXPECT_EQ(countText(1234567), "1,234,567");
    EXPECT_EQ(countText(999), "999");
    EXPECT_EQ(clockText(37.2), "0:38"); // rounded up: never 0:00 before the end
    EXPECT_EQ(clockText(0), "0:00");
    // 3,725 s is 1 h 2 min 5 s; at an hour or more an hours field leads, and minutes and seconds
    // then keep two digits.
    EXPECT_EQ(clockText(3725), "1:02:05");
}

namespace {

// Builds a state laid out like a real run: one potential per cell and cycles + 1 rows of
// pointsPerCycle + 1 cells, all 0. cycleIndex and pointIndex mark where the recording stood.
MeasurementState recorded(int cycles, int pointsPerCycle, int cycleIndex, int pointIndex) {
    MeasurementState m;
    m.cycleCount = cycles;
    m.pointsPerCycle = pointsPerCycle;
    m.sweepPotentials.assign(size_t(pointsPerCycle + 1), 0.0);
    m.capacitanceTable.assign(size_t(cycles + 1), std::vector<double>(size_t(pointsPerCycle + 1)));
    m.cycleIndex = cycleIndex;
    m.pointIndex = pointIndex;
    return m;
}

} // namespace

TEST(RunOutcome, EndLineAndRecordedLineFromTheRecordedPoints) {
    struct Case {
        const char* what;
        MeasurementState m;
        RunEndReason reason;
        const char* endLine;
        const char* recordedLine;
    };
    const Case cases[] = {
        {"finished", recorded(3, 2000, 3, 2000), RunEndReason::Completed,
         "Run finished: 3 cycles, 6,002 points", "Recorded: 3 of 3 cycles, 6,002 points"},
        {"stopped", recorded(3, 2000, 1, 1814), RunEndReason::Stopped,
         "Stopped by the operator in cycle 1 at point 1,814 of 2,001",
         "Recorded: 1 of 3 cycles, stopped in cycle 1 at point 1,814"},
        // A stop on the table's last cell but one is no finished run.
        {"stopped at the end", recorded(2, 40, 2, 39), RunEndReason::Stopped,
         "Stopped by the operator in cycle 2 at point 39 of 41",
         "Recorded: 2 of 2 cycles, stopped in cycle 2 at point 39"},
        {"faulted", recorded(3, 40, 1, 30), RunEndReason::ClockStuck,
         "Run stopped: the timer stopped counting",
         "Recorded: 1 of 3 cycles, stopped in cycle 1 at point 30"},
        {"one cycle", recorded(1, 40, 1, 40), RunEndReason::Completed,
         "Run finished: 1 cycle, 40 points", "Recorded: 1 of 1 cycle, 40 points"},
        {"nothing", recorded(3, 40, 1, 0), RunEndReason::Stopped,
         "Stopped by the operator before the first point", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // recordedLine gets no reason, so a fault and an operator stop at the same point read
        // alike there; only runEndLine names how the run ended.
        const RunOutcome o = runOutcome(c.m);
        EXPECT_EQ(runEndLine(o, c.reason), QString::fromUtf8(c.endLine));
        EXPECT_EQ(recordedLine(o), QString::fromUtf8(c.recordedLine));
    }
    // Every fault is named, no ending that is not one.
    for (RunEndReason r :
         {RunEndReason::ClockJumped, RunEndReason::PortFailed, RunEndReason::NotStarted,
          RunEndReason::OutOfMemory, RunEndReason::Failed})
        EXPECT_FALSE(runFaultReason(r).isEmpty());
    // Stopped is the operator's own ending, so it has no fault text, unlike the five faults
    // checked above.
    EXPECT_TRUE(runFaultReason(RunEndReason::Stopped).isEmpty());
}
