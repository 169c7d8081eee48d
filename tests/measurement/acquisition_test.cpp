#include "app/run_messages.h"
#include "instrument/clock.h"
#include "instrument/instrument_driver.h"
#include "instrument/simulated_bench.h"
#include "measurement/acquisition.h"
#include "measurement/sweep_program.h"
#include "support/process_events_until.h"
#include "support/simulated_instruments.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What the run asked of the instruments, when (on the virtual clock) and
// where the cell stood then; waits can be held to let a stop come first.
class TracedInstruments final : public RunInstruments {
public:
    struct Event {
        char what; // 'O' meter on, 'P' potential, 'R' clock cleared, 'S' clock started, 'F' off
        double potential; // the argument, or where the cell stands
        std::chrono::nanoseconds at;
    };
    TracedInstruments(RunInstruments& inner, SimulatedBench& bench, InstrumentClock& clock)
        : in_(inner), bench_(bench), clock_(clock) {}
    double timerTime() override { return in_.timerTime(); }
    double meterCapacitance() override { return in_.meterCapacitance(); }
    void meterSetPotential(double p) override {
        note('P', p);
        in_.meterSetPotential(p);
    }
    void timerReset() override {
        note('R', bench_.cell().potential());
        in_.timerReset();
    }
    void timerStart() override {
        in_.timerStart();
        note('S', bench_.cell().potential());
    }
    void timerStop() override { in_.timerStop(); }
    void meterOn(int e, int r, double p) override {
        note('O', p);
        in_.meterOn(e, r, p);
    }
    void meterOff() override {
        note('F', bench_.cell().potential());
        in_.meterOff();
    }
    std::int64_t steadyNanoseconds() override { return in_.steadyNanoseconds(); }
    void waitUntilSteady(std::int64_t ns) override {
        if (holdWaits) {
            // The first wait lets the test know, then no time passes at all
            // until the run has seen the stop.
            waiting = true;
            std::this_thread::yield();
            return;
        }
        in_.waitUntilSteady(ns);
    }
    std::vector<Event> events; // the worker's alone until the run has ended
    std::atomic<bool> holdWaits{false};
    std::atomic<bool> waiting{false};

private:
    void note(char what, double p) { events.push_back({what, p, clock_.now()}); }
    RunInstruments& in_;
    SimulatedBench& bench_;
    InstrumentClock& clock_;
};

// The simulated bench on a virtual clock, the meter VX-610, and a run of
// `cycles` cycles from `potMin` to `potMax` (20 mV above 0 unless given) in
// 1 mV steps of 10 ms.
struct Rig {
    explicit Rig(const SimulatedBenchConfig& config = {}, int cycles = 2, double potMin = 0.0,
                 double potMax = 0.02)
        : bench(config, clock), driver(&bench), instruments(driver) {
        connectToBench(bench, driver);
        m.potentialStep = 0.001;
        m.pointPeriod = 0.01;
        m.cycleCount = cycles;
        buildSweepProgram(m, potMin, potMax);
        sizeCapacitanceTable(m);
        setup.pointPeriod = m.pointPeriod;
        setup.pointsPerCycle = m.pointsPerCycle;
        setup.cycleCount = cycles;
        setup.sweepPotentials = m.sweepPotentials;
        QObject::connect(acquisition.get(), &Acquisition::pointFinished,
                         [this](const StoredPoint& p) {
                             EXPECT_EQ(QThread::currentThread(), acquisition->thread());
                             points.push_back(p);
                         });
        QObject::connect(acquisition.get(), &Acquisition::runEnded,
                         [this](const RunEnd& e) { ends.push_back(e); });
    }
    void start() { acquisition->start(setup, instruments); }
    void startTraced() { acquisition->start(setup, traced); }
    // The capacitance of the cell at `volts` before any sweep moved it.
    static double cellAt(double volts) {
        SimulatedCell cell;
        cell.setPotential(volts);
        return cell.idealCapacitance();
    }

    VirtualClock clock;
    SimulatedBench bench;
    InstrumentDriver driver;
    DriverInstruments instruments;
    TracedInstruments traced{instruments, bench, clock};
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

// Point 0 averages readings taken at its own potential: the meter is
// switched on at the sweep's first potential, P min.
TEST(Acquisition, TheFirstPointIsMeasuredAtPMin) {
    Rig rig({}, 1, -0.5, -0.48);
    rig.start();
    ASSERT_TRUE(processEventsUntil([&] { return !rig.ends.empty(); }));
    ASSERT_FALSE(rig.points.empty());
    EXPECT_EQ(rig.points[0].point, 0);
    EXPECT_EQ(rig.points[0].potential, -0.5);
    EXPECT_NEAR(rig.points[0].capacitance, Rig::cellAt(-0.5),
                6 * SimulatedCell::kNoiseSigma + 2e-12);
}

// The quiet time holds the first potential for its length, and only then is
// the clock cleared and started; the first point is still the cell at P min.
TEST(Acquisition, AQuietTimeHoldsTheFirstPotentialBeforeTheClockStarts) {
    using namespace std::chrono_literals;
    Rig rig({}, 1, -0.5, -0.48);
    rig.setup.quietTime = 2.5;
    rig.startTraced();
    ASSERT_TRUE(processEventsUntil([&] { return !rig.ends.empty(); }));
    EXPECT_EQ(rig.ends[0].reason, RunEndReason::Completed);
    const auto& e = rig.traced.events;
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(e[0].what, 'O');
    EXPECT_EQ(e[0].potential, -0.5);
    EXPECT_EQ(e[1].what, 'R'); // nothing moved the potential meanwhile
    EXPECT_NEAR(e[1].potential, -0.5, 1.1e-3);
    EXPECT_GE(e[1].at - e[0].at, 2500ms);
    EXPECT_LT(e[1].at - e[0].at, 2500ms + 1ms);
    EXPECT_EQ(e[2].what, 'S');
    EXPECT_EQ(e[3].what, 'P');
    ASSERT_FALSE(rig.points.empty());
    EXPECT_NEAR(rig.points[0].capacitance, Rig::cellAt(-0.5),
                6 * SimulatedCell::kNoiseSigma + 2e-12);
}

// Stop ends a quiet time at once: the clock never started, nothing was
// measured, the meter is off.
TEST(Acquisition, AStopEndsTheQuietTimeAtOnce) {
    Rig rig({}, 1, -0.5, -0.48);
    rig.setup.quietTime = kMaxQuietTimeSeconds;
    rig.traced.holdWaits = true;
    rig.startTraced();
    ASSERT_TRUE(processEventsUntil([&] { return rig.traced.waiting.load(); }));
    rig.acquisition->stop();
    ASSERT_EQ(rig.ends.size(), 1u);
    EXPECT_EQ(rig.ends[0].reason, RunEndReason::Stopped);
    EXPECT_EQ(rig.ends[0].clockAtStop, 0);
    EXPECT_TRUE(rig.points.empty());
    std::string calls;
    for (const auto& e : rig.traced.events)
        calls += e.what;
    EXPECT_EQ(calls, "OF");
    EXPECT_FALSE(rig.bench.meterSwitchedOn());
}

// The timer's count read while it carries never closes a point early: on
// the true clock every point is stored after its deadline.
TEST(Acquisition, NoPointIsStoredBeforeItsDeadline) {
    Rig rig({}, 2, -0.1, 0.1);
    RunProgress run;
    run.pointPeriod = rig.m.pointPeriod;
    run.pointsPerCycle = rig.m.pointsPerCycle;
    run.cycleCount = 2;
    run.sweepPotentials = rig.m.sweepPotentials;
    struct Sink final : PointSink {
        explicit Sink(Rig& r) : rig(r) {}
        void pointFinished(const StoredPoint& p) override {
            // The clock was started, at the latest, when its start was noted.
            auto started = rig.traced.events.back().at;
            for (const auto& e : rig.traced.events)
                if (e.what == 'S')
                    started = e.at;
            const double elapsed = std::chrono::duration<double>(rig.clock.now() - started).count();
            if (elapsed < p.point * rig.m.pointPeriod - 10e-6)
                early.push_back(p.cycle * 1000 + p.point);
            ++stored;
        }
        Rig& rig;
        std::vector<int> early;
        int stored = 0;
    } sink(rig);
    rig.traced.meterOn(2, 0, run.sweepPotentials.front());
    rig.traced.timerReset();
    rig.traced.timerStart();
    RunGuard guard(run.pointsPerCycle * run.pointPeriod);
    guard.clockRestarted(rig.traced.steadyNanoseconds());
    while (acquisitionSlice(run, rig.traced, sink, guard) == SliceEnd::TimeUp) {
    }
    EXPECT_EQ(sink.stored, 2 * run.pointsPerCycle + 1);
    EXPECT_EQ(sink.early, std::vector<int>{});
}
