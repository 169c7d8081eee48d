#include "app/run_messages.h"
#include "measurement/run_guard.h"
#include "measurement/run_layout.h"
#include "measurement/sweep_program.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// A meter whose reading is 1 nF per volt of the potential it holds, plus 1 nF,
// on a clock that advances by `readingSeconds` per reading and by one 10 us
// step per clock read, as the bus cycles of a real read take time.
class FakeBench : public RunInstruments {
public:
    explicit FakeBench(double readingSeconds) : readingSeconds_(readingSeconds) {}
    double timerTime() override {
        now_ += 1e-5;
        return now_ - resetAt_;
    }
    double meterCapacitance() override {
        now_ += readingSeconds_;
        return (1.0 + potential_) * 1e-9;
    }
    void meterSetPotential(double p) override { potential_ = p; }
    void timerReset() override { resetAt_ = now_; }
    void timerStart() override {}

private:
    double readingSeconds_;
    double now_ = 0;
    double resetAt_ = 0;
    double potential_ = 0;
};

struct Recorder : RunDisplay {
    std::vector<StoredPoint> points;
    std::vector<double> cycleStarts;
    void pointStored(const StoredPoint& p) override { points.push_back(p); }
    void cycleStarted(double, double c) override { cycleStarts.push_back(c); }
};

MeasurementState startedRun(int cycles, double potMax) {
    MeasurementState m;
    applySweepSpeedText(m, u"100");
    applyPotentialStepText(m, u"10");
    updatePointPeriod(m); // 0.1 s per point
    m.cycleCount = cycles;
    EXPECT_EQ(buildSweepProgram(m, 0.0, potMax), SweepProgramResult::Built);
    EXPECT_TRUE(sizeCapacitanceTable(m));
    m.cycleIndex = 1;
    m.pointIndex = 0;
    return m;
}

// Runs slices until the run ends by itself or `stopWhen` says stop.
template <class Stop>
SliceEnd runUntil(MeasurementState& m, FakeBench& bench, Recorder& rec, Stop stopWhen) {
    for (int slice = 0; slice < 100000; ++slice) {
        if (measurementSlice(m, bench, rec) == SliceEnd::LastCycleDone)
            return SliceEnd::LastCycleDone;
        if (stopWhen(m))
            break;
    }
    return SliceEnd::TimeUp;
}

} // namespace

TEST(RunControl, ATwoCycleRunFillsTheTableAndEndsByItself) {
    MeasurementState m = startedRun(2, 0.04); // 4 steps up: pointsPerCycle 8
    FakeBench bench(0.001);
    Recorder rec;
    ASSERT_EQ(runUntil(m, bench, rec, [](auto&) { return false; }), SliceEnd::LastCycleDone);
    EXPECT_EQ(m.cycleIndex, 2);
    EXPECT_EQ(m.pointIndex, m.pointsPerCycle);
    EXPECT_EQ(m.capacitanceTable[2][0], m.capacitanceTable[1][8]);
    ASSERT_EQ(rec.cycleStarts.size(), 1u);
    EXPECT_EQ(rec.cycleStarts[0], m.capacitanceTable[1][8]);
    // Point 0 of cycle 1 is read at 0 V; every other point at its own potential.
    for (int k = 1; k <= 8; ++k)
        EXPECT_NEAR(m.capacitanceTable[1][static_cast<size_t>(k)],
                    (1.0 + m.sweepPotentials[static_cast<size_t>(k)]) * 1e-9, 1e-15)
            << k;
    // 17 stored points: 9 in cycle 1, 8 in cycle 2 (point 0 is shared, not measured).
    ASSERT_EQ(rec.points.size(), 17u);
    EXPECT_EQ(rec.points[9].cycle, 2);
    EXPECT_EQ(rec.points[9].point, 1);
    for (size_t i = 1; i < rec.points.size(); ++i)
        EXPECT_NEAR(rec.points[i].readings, 100, 2) << i; // 0.1 s of 1 ms readings
    EXPECT_FALSE(fellBehindSchedule(bench.timerTime(), m.pointIndex, m.pointPeriod));
}

TEST(RunControl, AStopInCycleTwoKeepsThePointsStoredSoFar) {
    MeasurementState m = startedRun(3, 0.04);
    FakeBench bench(0.001);
    Recorder rec;
    runUntil(m, bench, rec,
             [](const MeasurementState& s) { return s.cycleIndex == 2 && s.pointIndex >= 3; });
    size_t recorded = 0;
    forEachRecordedPoint(m, [&](int, int, double) { ++recorded; });
    // Every stored point is recorded, plus point 0 of cycle 2, which was copied.
    EXPECT_EQ(recorded, rec.points.size() + 1);
    EXPECT_EQ(m.cycleIndex, 2);
}

TEST(RunControl, ASlowMeterGivesOneReadingPerPointAndFallsBehind) {
    MeasurementState m = startedRun(1, 0.02);
    m.pointPeriod = 0.010;
    FakeBench bench(0.025);
    Recorder rec;
    ASSERT_EQ(runUntil(m, bench, rec, [](auto&) { return false; }), SliceEnd::LastCycleDone);
    for (const StoredPoint& p : rec.points)
        EXPECT_EQ(p.readings, 1);
    EXPECT_TRUE(fellBehindSchedule(bench.timerTime(), m.pointIndex, m.pointPeriod));
}

TEST(RunControl, AOnePointCycleNeverStepsPastItsColumn) {
    MeasurementState m = startedRun(1, 0.004); // less than half a step
    ASSERT_EQ(m.pointsPerCycle, 0);
    FakeBench bench(0.001);
    Recorder rec;
    EXPECT_EQ(measurementSlice(m, bench, rec), SliceEnd::LastCycleDone);
    EXPECT_EQ(rec.points.size(), 1u);
    EXPECT_EQ(m.pointIndex, 0);
}

// "Sweep speed too fast" follows the readings, not the length of the cycle:
// a run that ended by itself had each point finished by the first reading
// after its deadline, and reports only when readings fell behind.
TEST(RunControl, OnlyARunThatFellBehindReportsItAtItsEnd) {
    struct Case {
        int cycles;
        double potMax;
        double period;
        double readingSeconds;
        bool behind;
    };
    const Case cases[] = {
        {1, 0.0, 0.1, 0.001, false},   // one point
        {1, 0.01, 0.01, 0.002, false}, // three points, a reading a fifth of the period
        {2, 0.04, 0.1, 0.001, false},  // the run of the first test
        {1, 0.02, 0.01, 0.025, true},  // a reading longer than the period
        {1, 0.04, 0.01, 0.015, true},  // a little longer: late by more than a reading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.potMax << " " << c.readingSeconds);
        MeasurementState m = startedRun(c.cycles, c.potMax);
        m.pointPeriod = c.period;
        FakeBench bench(c.readingSeconds);
        Recorder rec;
        RunSchedule schedule;
        SliceEnd end = SliceEnd::TimeUp;
        for (int i = 0; i < 10000 && end == SliceEnd::TimeUp; ++i)
            end = measurementSlice(m, bench, rec, schedule);
        ASSERT_EQ(end, SliceEnd::LastCycleDone);
        EXPECT_EQ(runFellBehind(RunStop::Completed, bench.timerTime(), schedule, m.pointIndex,
                                m.pointPeriod),
                  c.behind);
        EXPECT_FALSE(runFellBehind(RunStop::Closing, 1e9, schedule, m.pointIndex, m.pointPeriod));
    }
    // Stopped by the operator: the clock against the point being measured.
    const RunSchedule any;
    EXPECT_TRUE(runFellBehind(RunStop::ByOperator, 0.5, any, 4, 0.1));
    EXPECT_FALSE(runFellBehind(RunStop::ByOperator, 0.4, any, 4, 0.1));
}

TEST(RunControl, EveryPointStoredAfterASaveMarksTheDataUnsaved) {
    MeasurementState m = startedRun(2, 0.04);
    FakeBench bench(0.001);
    Recorder rec;
    measurementSlice(m, bench, rec);
    ASSERT_FALSE(rec.points.empty());
    m.dataSaved = true; // a save during the run
    const size_t before = rec.points.size();
    measurementSlice(m, bench, rec);
    ASSERT_GT(rec.points.size(), before);
    EXPECT_FALSE(m.dataSaved);
}

// A point outside the table the run was sized for is a fault of whoever made
// it: a checked build stops at it, any other build leaves the measurement
// as it was.
TEST(RunControl, APointOutsideItsTableIsNeverStored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MeasurementState before = startedRun(2, 0.04);
    const int last = before.pointsPerCycle;
    struct Case {
        const char* name;
        StoredPoint point;
    };
    const Case cases[] = {
        {"cycle 0", {.cycle = 0, .point = 1, .capacitance = 1e-9}},
        {"a cycle past the table", {.cycle = 3, .point = 1, .capacitance = 1e-9}},
        {"a point past the row", {.cycle = 1, .point = last + 1, .capacitance = 1e-9}},
        {"a negative point", {.cycle = 1, .point = -1, .capacitance = 1e-9}},
        {"a next cycle past the table",
         {.cycle = 2, .point = last, .capacitance = 1e-9, .opensNextCycle = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementState m = before;
        m.dataSaved = true;
#ifdef MORVANE_CHECKS
        EXPECT_DEATH(storeFinishedPoint(m, c.point), "Broken contract");
#else
        storeFinishedPoint(m, c.point);
        EXPECT_EQ(m.capacitanceTable, before.capacitanceTable);
        EXPECT_EQ(m.cycleIndex, before.cycleIndex);
        EXPECT_EQ(m.pointIndex, before.pointIndex);
        EXPECT_TRUE(m.dataSaved);
#endif
    }
}

TEST(RunControl, RefusalsSayWhatToChange) {
    using R = RunRefusalReason;
    struct Case {
        RunRequest request;
        std::optional<RunRefusalReason> reason; // none: the run may start
        const char* contains;
    };
    const Case cases[] = {
        {{-0.1, 1.0, 0.001, 0.1, 1, 0}, {}, ""},
        {{-0.1, 1.0, 0.001, 0.1, 0, 0}, R::NoCycles, "number of cycles"},
        {{-0.1, 1.0, 0.001, 0.0, 1, 0}, R::NoSweepSpeed, "sweep speed"},
        {{-0.1, 1.0, 0.0, 0.1, 1, 0}, R::NoPotentialStep, "potential step"},
        {{-0.1, 1.0, 0.001, 0.1, 1, -1}, R::NoChargingCurrent, "charging current"},
        {{1.0, -0.1, 0.001, 0.1, 1, 0}, R::PotMaxBelowPotMin, "P max is below P min"},
        {{0.0, 0.0004, 0.001, 0.1, 2, 0}, R::RangeBelowHalfStep, "half a potential step"},
        {{0.0, 0.0004, 0.001, 0.1, 1, 0}, {}, ""},
        {{0.0, 1.0, 1e-9, 0.1, 100, 0}, R::TooManyValues, "values, more than"},
        // 30 million cycles of 3 points: 90 million cells, in rows that cost more than them.
        {{0.0, 0.001, 0.001, 0.1, 30'000'000, 0}, R::TableTooLarge, "MB, more than"},
        {{0.0, 0.001, 0.001, 0.1, 1'000'000, 0}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contains);
        const auto refusal = runRefusal(c.request);
        ASSERT_EQ(refusal.has_value(), c.reason.has_value());
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->reason, *c.reason);
        const QString text = runRefusalText(*refusal);
        EXPECT_TRUE(text.contains(QLatin1String(c.contains))) << text.toStdString();
    }
}

namespace {

// Instruments whose clock readings and steady time the test gives in turn.
struct ClockOnly : RunInstruments {
    struct Read {
        std::int64_t steadyMs;
        double t;
    };
    double timerTime() override {
        const Read r = reads.empty() ? Read{steady / 1'000'000, last} : reads.front();
        if (!reads.empty())
            reads.pop_front();
        steady = r.steadyMs * 1'000'000;
        last = r.t;
        return r.t;
    }
    double meterCapacitance() override { return 0; }
    void meterSetPotential(double) override {}
    void timerReset() override {}
    void timerStart() override {}
    bool portFailed() override { return !failure.isEmpty(); }
    QString portFailure() override { return failure; }
    std::int64_t steadyNanoseconds() override { return steady; }
    std::deque<Read> reads;
    std::int64_t steady = 0;
    double last = 0;
    QString failure;
};

} // namespace

// The guard judges each clock reading against steady time: a second without
// the clock advancing, a jump beyond a cycle (and beyond 10 s) that a second
// reading confirms, a reading that is no number, or a port that failed end
// the run; a count torn by a carry between its bytes, or a clock cleared for
// the next cycle, does not.
TEST(RunControl, TheGuardEndsARunOnAClockThatStopsOrJumpsOrAPortThatFails) {
    using Read = ClockOnly::Read;
    struct Case {
        const char* what;
        double cycleSeconds;
        std::vector<Read> reads;
        int readClockCalls;
        InstrumentFault fault; // None: all went well
    };
    const Case cases[] = {
        {"counting",
         22,
         {{0, 0.001}, {400, 0.4}, {1400, 1.4}, {2500, 2.5}},
         4,
         InstrumentFault::None},
        {"same count for 999 ms", 22, {{0, 0.3}, {1, 0.3}, {1000, 0.3}}, 3, InstrumentFault::None},
        {"same count for 1 s",
         22,
         {{0, 0.3}, {1, 0.3}, {500, 0.3}, {1001, 0.3}},
         4,
         InstrumentFault::ClockStuck},
        {"advancing starts the second anew",
         22,
         {{0, 0.3}, {900, 0.3}, {950, 0.31}, {1000, 0.31}, {1900, 0.31}},
         5,
         InstrumentFault::None},
        {"floating bus",
         22,
         {{0, 0.3}, {1, 42949.67295}, {1, 42949.67295}},
         2,
         InstrumentFault::ClockJumped},
        {"torn count in a cycle run late",
         100,
         {{0, 167.77215}, {1, 335.54431}, {1, 167.77220}},
         2,
         InstrumentFault::None},
        {"jump beyond a long cycle",
         100,
         {{0, 0.3}, {1, 100.4}, {1, 100.4}},
         2,
         InstrumentFault::ClockJumped},
        {"short cycle, jump within 10 s", 0.4, {{0, 0.3}, {1, 9.0}}, 2, InstrumentFault::None},
        {"backwards", 22, {{0, 30.0}, {1, 0.5}, {1, 0.5}}, 2, InstrumentFault::ClockJumped},
        {"no number",
         22,
         {{0, 0.3}, {1, std::nan("")}, {1, std::nan("")}},
         2,
         InstrumentFault::ClockJumped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockOnly in;
        in.reads.assign(c.reads.begin(), c.reads.end());
        RunGuard guard(c.cycleSeconds);
        bool going = true;
        for (int i = 0; i < c.readClockCalls && going; ++i) {
            double t = 0;
            going = guard.readClock(in, t);
        }
        EXPECT_TRUE(in.reads.empty()); // every reading was asked for, none more
        EXPECT_EQ(guard.fault(), c.fault);
        EXPECT_EQ(going, c.fault == InstrumentFault::None);
    }

    // A cleared clock reads from 0 again: no jump, and a fresh second.
    ClockOnly in;
    in.reads = {{900, 21.9}, {1800, 0.0}};
    RunGuard guard(22);
    guard.clockRestarted(0);
    double t = 0;
    ASSERT_TRUE(guard.readClock(in, t));
    guard.clockRestarted(in.steady);
    EXPECT_TRUE(guard.readClock(in, t));
    EXPECT_EQ(guard.fault(), InstrumentFault::None);

    in.failure = "The parallel port /dev/parport0 stopped working: No such device.";
    EXPECT_FALSE(guard.portWorks(in));
    EXPECT_EQ(guard.fault(), InstrumentFault::PortFailed);
    EXPECT_EQ(guard.portFailure(), in.failure);
}
// A point may take more readings than 32 bits can count (a point period of
// days): the count and the average stay right.
TEST(RunControl, ReadingsPerPointCannotOverflow) {
    MeasurementState m = startedRun(1, 0.02);
    FakeBench bench(0.001);
    Recorder rec;
    m.readingCount = std::numeric_limits<std::int32_t>::max();
    m.readingSum = static_cast<double>(m.readingCount) * 1e-9; // the readings at 0 V
    measurementSlice(m, bench, rec, 0.001);
    ASSERT_FALSE(rec.points.empty());
    EXPECT_EQ(rec.points[0].readings, std::int64_t{1} << 31);
    EXPECT_NEAR(rec.points[0].capacitance, 1e-9, 1e-18);
}

TEST(SweepTooFastText, NamesBothCycleTimesAndASpeedThatKeepsUp) {
    struct Case {
        double measured, planned, speed, period;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {27.5,
         22.0,
         100,
         0.010,
         {"took 27.5 s", "where 22.0 s were planned", "10.0 ms", "at most about 80 mV/s"}},
        {37.0, 10.0, 100, 0.001, {"37.0 s", "10.0 s", "1.0 ms", "at most about 27 mV/s"}},
        {40.0, 10.0, 0.5, 2.0, {"2000.0 ms", "at most about 0.12 mV/s"}},
        {2500.0, 1000.0, 1000, 0.001, {"at most about 400 mV/s"}},
        // 0.5 mV at 10 V/s: not "0.1 ms".
        {2.4, 2.0, 10000, 0.00005, {"within the 0.05 ms of each point"}},
        // Nothing planned yet (stopped before the first point): no figures.
        {0.4, 0.0, 100, 0.010, {"could not keep up", "Lower the sweep speed"}},
    };
    for (const Case& c : cases) {
        const QString text = sweepTooFastText(c.measured, c.planned, c.speed, c.period);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Sweep speed too fast\n\n")))
            << text.toStdString();
        for (const char* part : c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << text.toStdString();
    }
    EXPECT_FALSE(sweepTooFastText(0.4, 0.0, 100, 0.01).contains(QStringLiteral(" s ")));
}

// A worker that must block now and then (a real-time one) blocks before a
// reading pass whenever the interval asked for has passed, however long it
// polls; by default it never blocks.
TEST(RunControl, TheGuardBlocksTheLoopAsOftenAsAsked) {
    struct Polling final : RunInstruments {
        double timerTime() override {
            steady += 100'000;
            return static_cast<double>(steady) * 1e-9;
        }
        double meterCapacitance() override {
            steady += 40'000;
            return 1e-9;
        }
        void meterSetPotential(double) override {}
        void timerReset() override {}
        void timerStart() override {}
        std::int64_t steadyNanoseconds() override { return steady; }
        void blockBriefly() override { blocks.push_back(steady); }
        std::int64_t steady = 0;
        std::vector<std::int64_t> blocks;
    };
    struct Dropped final : PointSink {
        void pointFinished(const StoredPoint&) override {}
    };
    const std::vector<double> potentials(11, 0.0);
    constexpr std::int64_t kPass = 140'000; // ns of one clock read and one reading
    for (const std::int64_t every : {std::int64_t{0}, std::int64_t{5'000'000}}) {
        Polling in;
        Dropped sink;
        RunProgress run;
        run.pointPeriod = 10;
        run.pointsPerCycle = 10;
        run.cycleCount = 1;
        run.sweepPotentials = potentials;
        RunGuard guard(100);
        guard.blockEvery(every);
        ASSERT_EQ(acquisitionSlice(run, in, sink, guard, 1.0), SliceEnd::TimeUp);
        if (every == 0) {
            EXPECT_TRUE(in.blocks.empty());
            continue;
        }
        ASSERT_GE(in.blocks.size(), 190u);
        EXPECT_LE(in.blocks.front(), every + kPass);
        for (size_t i = 1; i < in.blocks.size(); ++i) {
            EXPECT_GE(in.blocks[i] - in.blocks[i - 1], every);
            EXPECT_LE(in.blocks[i] - in.blocks[i - 1], every + kPass) << i;
        }
        EXPECT_LE(in.steady - in.blocks.back(), every + kPass);
    }
}
