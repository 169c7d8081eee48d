#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/acquisition.h"
#include "measurement/sweep_program.h"
#include "support/process_events_until.h"
#include "support/simulated_instruments.h"

#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The simulated bench on a virtual clock, the meter VX-610, and a run of
// `cycles` cycles from 0 to 20 mV in 1 mV steps of 10 ms.
struct Rig {
    explicit Rig(const SimulatedBenchConfig& config = {}, int cycles = 2)
        : bench(config, clock), driver(&bench), instruments(driver) {
        connectToBench(bench, driver);
        m.PotentialStep = 0.001;
        m.PointPeriod = 0.01;
        m.CycleCount = cycles;
        buildSweepProgram(m, 0.0, 0.02);
        sizeCapacitanceTable(m);
        setup.pointPeriod = m.PointPeriod;
        setup.pointsPerCycle = m.PointsPerCycle;
        setup.cycleCount = cycles;
        setup.sweepPotentials = m.SweepPotentials;
        QObject::connect(acquisition.get(), &Acquisition::pointFinished,
                         [this](const StoredPoint& p) {
                             EXPECT_EQ(QThread::currentThread(), acquisition->thread());
                             points.push_back(p);
                         });
        QObject::connect(acquisition.get(), &Acquisition::runEnded,
                         [this](const RunEnd& e) { ends.push_back(e); });
    }
    void start() { acquisition->start(setup, instruments); }

    VirtualClock clock;
    SimulatedBench bench;
    InstrumentDriver driver;
    DriverInstruments instruments;
    MeasurementState m;
    AcquisitionSetup setup;
    std::unique_ptr<Acquisition> acquisition = std::make_unique<Acquisition>();
    std::vector<StoredPoint> points;
    std::vector<RunEnd> ends;
};

} // namespace

// Every point comes to the owning thread in order, and the end after the last.
TEST(Acquisition, ARunDeliversEveryPointInOrderThenItsEnd) {
    Rig rig;
    rig.start();
    EXPECT_TRUE(rig.acquisition->isRunning());
    ASSERT_TRUE(processEventsUntil([&] { return !rig.ends.empty(); }));
    EXPECT_EQ(rig.acquisition->state(), Acquisition::State::Stopped);
    ASSERT_EQ(rig.ends.size(), 1u);
    EXPECT_EQ(rig.ends[0].reason, RunEndReason::Completed);
    EXPECT_TRUE(runEndMessage(rig.ends[0]).isEmpty());
    // 41 points in cycle 1, 40 in cycle 2 (its point 0 is the last of cycle 1).
    ASSERT_EQ(rig.points.size(), 81u);
    for (size_t i = 0; i < rig.points.size(); ++i) {
        const StoredPoint& p = rig.points[i];
        EXPECT_EQ(p.cycle, i <= 40 ? 1 : 2) << i;
        EXPECT_EQ(p.point, i <= 40 ? int(i) : int(i) - 40) << i;
        EXPECT_EQ(p.opensNextCycle, i == 40) << i;
        EXPECT_EQ(p.endsRun, i == 80) << i;
    }
    EXPECT_FALSE(rig.bench.meterSwitchedOn());
}

// stop() returns with the worker ended: its points and its end delivered, the
// meter off, nothing more to come. A second stop, and a stop when idle, do nothing.
TEST(Acquisition, StopEndsTheWorkerBeforeItReturns) {
    Rig rig({}, 1000);
    rig.start();
    ASSERT_TRUE(processEventsUntil([&] { return rig.points.size() >= 50; }));
    ASSERT_TRUE(rig.bench.meterSwitchedOn());
    rig.acquisition->stop();
    EXPECT_FALSE(rig.acquisition->isRunning());
    ASSERT_EQ(rig.ends.size(), 1u);
    const RunEnd& end = rig.ends[0];
    EXPECT_EQ(end.reason, RunEndReason::Stopped);
    EXPECT_FALSE(rig.bench.meterSwitchedOn());
    // The end says where the run stood: the point after the last delivered.
    const StoredPoint& last = rig.points.back();
    EXPECT_EQ(end.cycle, last.opensNextCycle ? last.cycle + 1 : last.cycle);
    EXPECT_EQ(end.point, last.opensNextCycle ? 1 : last.point + 1);
    const size_t delivered = rig.points.size();
    rig.acquisition->stop();
    processEventsUntil([] { return false; }, 50);
    EXPECT_EQ(rig.points.size(), delivered);
    EXPECT_EQ(rig.ends.size(), 1u);
}

// A timer that never counts holds no loop: the run ends after a second of
// steady time with nothing measured, the meter off.
TEST(Acquisition, ATimerThatNeverCountsEndsTheRunAfterASecond) {
    SimulatedBenchConfig config;
    config.timerCounts = false;
    Rig rig(config);
    rig.start();
    ASSERT_TRUE(processEventsUntil([&] { return !rig.ends.empty(); }));
    EXPECT_EQ(rig.ends[0].reason, RunEndReason::ClockStuck);
    EXPECT_TRUE(rig.points.empty());
    EXPECT_GE(rig.clock.now(), std::chrono::milliseconds(1000));
    EXPECT_LE(rig.clock.now(), std::chrono::milliseconds(1010));
    EXPECT_FALSE(rig.bench.meterSwitchedOn());
    EXPECT_TRUE(runEndMessage(rig.ends[0]).startsWith("The timer stopped counting"));
}

// Destroyed during a run, the acquisition ends its worker first, which
// switches the meter off; nobody is told any more.
TEST(Acquisition, ARunGoingOnEndsWithTheObject) {
    Rig rig({}, 1000);
    rig.start();
    ASSERT_TRUE(processEventsUntil([&] { return !rig.points.empty(); }));
    ASSERT_TRUE(rig.bench.meterSwitchedOn());
    rig.acquisition.reset();
    EXPECT_FALSE(rig.bench.meterSwitchedOn());
    processEventsUntil([] { return false; }, 20);
    EXPECT_TRUE(rig.ends.empty());
}

// Only the owning thread starts and stops a run: a checked build stops the
// program at a call from any other.
TEST(Acquisition, StartAndStopBelongToTheOwningThread) {
#ifdef MORVANE_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fromAnotherThread = [](auto call) {
        std::thread other(call);
        other.join();
    };
    EXPECT_DEATH(
        {
            Rig rig;
            fromAnotherThread([&] { rig.start(); });
        },
        "Broken contract");
    EXPECT_DEATH(
        {
            Rig rig({}, 1000);
            rig.start();
            fromAnotherThread([&] { rig.acquisition->stop(); });
        },
        "Broken contract");
#else
    GTEST_SKIP() << "the contract checks are off in this build";
#endif
}

// An exception on the worker (out of memory in a hand-over, say) does not
// end the program: the run ends with the reason, the points finished before
// are delivered and the meter is switched off.
TEST(Acquisition, AnExceptionOnTheWorkerEndsTheRunWithItsReason) {
    struct Case {
        const char* name;
        std::function<void()> throwing;
        RunEndReason reason;
        const char* message;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, RunEndReason::OutOfMemory,
         "Out of memory: the run was stopped; the points measured so far are kept"},
        {"another error", [] { throw std::runtime_error("table full"); }, RunEndReason::Failed,
         "An unexpected error stopped the run in cycle 2 at point 10: table full.\n\nThe points "
         "measured before are kept as a measurement that is not saved yet: save them before "
         "anything else."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({}, 1000);
        rig.instruments.throwAtStep = 50; // the step after point 9 of cycle 2, the 50th point
        rig.instruments.throwing = c.throwing;
        rig.start();
        ASSERT_TRUE(processEventsUntil([&] { return !rig.ends.empty(); }));
        EXPECT_FALSE(rig.acquisition->isRunning());
        ASSERT_EQ(rig.ends.size(), 1u);
        EXPECT_EQ(rig.ends[0].reason, c.reason);
        EXPECT_EQ(runEndMessage(rig.ends[0]).toStdString(), c.message);
        // Every point finished before the throw, in order.
        ASSERT_EQ(rig.points.size(), 50u);
        EXPECT_EQ(rig.points.back().cycle, 2);
        EXPECT_EQ(rig.points.back().point, 9);
        EXPECT_FALSE(rig.bench.meterSwitchedOn());
    }
}
