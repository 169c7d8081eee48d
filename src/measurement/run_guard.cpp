/*
 * Checks the instrument clock and port during a run and holds the slice loop that reads the meter.
 * Before each reading, acquisitionSlice asks a RunGuard, which yields the thread now and then,
 * judges each clock reading for jumps or a stuck clock, and checks the port after the meter
 * reading. A stop or any fault ends the slice at once. Finished points go to a PointSink, which in
 * measurementSlice stores them in MeasurementState through storeFinishedPoint and shows them.
 * holdQuietTime waits out the quiet time on the steady clock while watching for a stop.
 */
#include "measurement/run_guard.h"

#include "core/contract_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

std::int64_t RunInstruments::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RunInstruments::waitUntilSteady(std::int64_t steadyNs) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(steadyNs)));
}

void RunInstruments::blockBriefly() {
    // Long enough that the thread sleeps rather than the timer firing at
    // once; short against a point period.
    std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// Returns true when the full time has passed or there is none to wait, and false when a stop comes
// first. Each wait ends one step ahead or at the end, whichever is sooner.
bool holdQuietTime(RunInstruments& instruments, double seconds, const RunGuard& guard) {
    if (!(seconds > 0))
        return true;
    // A stop is seen within one step: short enough to feel immediate.
    constexpr std::int64_t kStepNs = 10'000'000;
    const auto length =
        static_cast<std::int64_t>(std::llround(std::min(seconds, kMaxQuietTimeSeconds) * 1e9));
    const std::int64_t end = instruments.steadyNanoseconds() + length;
    while (!guard.stopAsked()) {
        const std::int64_t now = instruments.steadyNanoseconds();
        if (now >= end)
            return true;
        instruments.waitUntilSteady(std::min(end, now + kStepNs));
    }
    return false;
}

// Stores the averaged point in its cycle's row and marks the data unsaved. A point that opens a
// new cycle is copied into column 0 of the next row, and measuring resumes at point 1 there. A
// point that ends the run leaves pointIndex on itself.
void storeFinishedPoint(MeasurementState& m, const StoredPoint& p) {
    const auto rows = static_cast<int>(m.capacitanceTable.size());
    const int nextCycle = p.opensNextCycle ? p.cycle + 1 : p.cycle;
    // The run was sized for this table, so each point it finishes has a cell
    // in its cycle's row (and the next cycle's row, when it opens one).
    MORVANE_ASSERT(
        p.cycle >= 1 && nextCycle < rows && p.point >= 0 && p.point <= m.pointsPerCycle &&
        static_cast<size_t>(p.point) < m.capacitanceTable[static_cast<size_t>(p.cycle)].size());
    if (p.cycle < 1 || nextCycle >= rows || p.point < 0 || p.point > m.pointsPerCycle)
        return;
    auto& row = m.capacitanceTable[static_cast<size_t>(p.cycle)];
    if (static_cast<size_t>(p.point) >= row.size())
        return;
    row[static_cast<size_t>(p.point)] = p.capacitance;
    // A save made during the run no longer holds this point.
    m.dataSaved = false;
    m.readingSum = 0;
    m.readingCount = 0;
    if (p.opensNextCycle) {
        auto& next = m.capacitanceTable[static_cast<size_t>(nextCycle)];
        if (!next.empty())
            next[0] = p.capacitance;
        m.cycleIndex = nextCycle;
        m.pointIndex = 1;
    } else {
        m.cycleIndex = p.cycle;
        // The final point stands in the table but is not a recorded point.
        m.pointIndex = p.endsRun ? p.point : p.point + 1;
    }
}

RunGuard::RunGuard(double cycleSeconds, const std::atomic<bool>* stop)
    : jumpLimit_(std::max(cycleSeconds, kMinClockJumpSeconds)), stop_(stop) {}

// The next reading is judged against 0, and the stuck-clock wait starts from the reset, so a timer
// that does not count after a reset is caught.
void RunGuard::clockRestarted(std::int64_t steadyNs) {
    started_ = true;
    lastTime_ = 0;
    sameSince_ = steadyNs;
}

// A recorded fault makes this return false without asking the port. The first port failure keeps
// its description.
bool RunGuard::portWorks(RunInstruments& instruments) {
    if (fault_ != InstrumentFault::None)
        return false;
    if (!instruments.portFailed())
        return true;
    fault_ = InstrumentFault::PortFailed;
    portFailure_ = instruments.portFailure();
    return false;
}

// Sleeps briefly once blockEvery_ steady nanoseconds have passed since the last sleep, so a tight
// reading loop leaves the processor for a moment. A value of zero or less turns this off. The
// first call only starts the count, and the count restarts after each sleep, so the sleep itself
// is not counted.
void RunGuard::giveWay(RunInstruments& instruments) {
    if (blockEvery_ <= 0)
        return;
    const std::int64_t now = instruments.steadyNanoseconds();
    if (!blockedAt_) {
        blockedAt_ = now;
    } else if (now - *blockedAt_ >= blockEvery_) {
        instruments.blockBriefly();
        blockedAt_ = instruments.steadyNanoseconds();
    }
}

// A single jump is forgiven by reading the timer again; only a second jump in a row is recorded.
bool RunGuard::readClock(RunInstruments& instruments, double& t) {
    t = instruments.timerTime();
    Verdict v = judge(instruments, t);
    if (v == Verdict::Jumped) {
        t = instruments.timerTime();
        v = judge(instruments, t);
        if (v == Verdict::Jumped) {
            fault_ = InstrumentFault::ClockJumped;
            faultTime_ = t;
            return false;
        }
    }
    return v == Verdict::Good;
}

// The first reading sets the reference. A reading more than jumpLimit_ away in either direction is
// a jump. A new value replaces the reference. A value that repeats for kClockStuckNanoseconds of
// steady time is recorded as a stuck clock.
RunGuard::Verdict RunGuard::judge(RunInstruments& instruments, double t) {
    if (!portWorks(instruments))
        return Verdict::Fault;
    if (!started_) {
        started_ = true;
        lastTime_ = t;
        sameSince_.reset();
        return Verdict::Good;
    }
    if (!(std::fabs(t - lastTime_) <= jumpLimit_)) // NaN too
        return Verdict::Jumped;
    if (t != lastTime_) {
        lastTime_ = t;
        sameSince_.reset();
        return Verdict::Good;
    }
    // Steady time is read only while the clock repeats itself: a clock
    // that counts costs the loop nothing.
    const std::int64_t now = instruments.steadyNanoseconds();
    if (!sameSince_) {
        sameSince_ = now;
        return Verdict::Good;
    }
    if (now - *sameSince_ >= kClockStuckNanoseconds) {
        fault_ = InstrumentFault::ClockStuck;
        faultTime_ = t;
        return Verdict::Fault;
    }
    return Verdict::Good;
}

// Each pass reads the clock and one capacitance value, which joins the open point's sum. The first
// reading after point × pointPeriod finishes that point. The slice length is measured on the
// instrument clock from t0.
SliceEnd acquisitionSlice(RunProgress& run, RunInstruments& instruments, PointSink& sink,
                          RunGuard& guard, double sliceSeconds) {
    const int last = run.pointsPerCycle;
    const auto potential = [&run](int k) { return run.sweepPotentials[static_cast<size_t>(k)]; };
    if (guard.stopAsked())
        return SliceEnd::Stopped;
    double t0 = 0;
    if (!guard.readClock(instruments, t0))
        return SliceEnd::Fault;
    double t = t0;
    do {
        if (guard.stopAsked())
            return SliceEnd::Stopped;
        // The yield comes before the clock reading, so no sleep falls between the clock reading
        // and the meter reading.
        guard.giveWay(instruments);
        if (!guard.readClock(instruments, t))
            return SliceEnd::Fault;
        const double reading = instruments.meterCapacitance();
        if (!guard.portWorks(instruments))
            return SliceEnd::Fault;
        run.readingSum += reading;
        run.readingCount += 1;
        double passTime = t;
        // For example, with a 0.05 s period, point 3 is finished by the first reading after 0.15
        // s. The average includes that reading.
        if (t > run.point * run.pointPeriod) {
            StoredPoint p;
            p.cycle = run.cycle;
            p.point = run.point;
            p.potential = potential(run.point);
            p.capacitance = run.readingSum / static_cast<double>(run.readingCount);
            p.readings = run.readingCount;
            // A one-point cycle never steps past its single column: it ends the run.
            p.opensNextCycle = run.point >= last && run.cycle < run.cycleCount && last > 0;
            p.endsRun = run.point >= last && !p.opensNextCycle;
            run.schedule.passBeforeLastPoint = run.schedule.lastPass;
            sink.pointFinished(p);
            run.readingSum = 0;
            run.readingCount = 0;
            if (p.endsRun) {
                run.schedule.lastPass = t;
                return SliceEnd::LastCycleDone;
            }
            if (p.opensNextCycle) {
                run.cycle += 1;
                run.point = 0;
                // Each cycle counts its deadlines from a fresh timer. The guard and t0 are reset
                // so the drop to about 0 is not taken for a jump.
                instruments.timerReset();
                instruments.timerStart();
                guard.clockRestarted(instruments.steadyNanoseconds());
                if (!guard.readClock(instruments, t0))
                    return SliceEnd::Fault;
                passTime = 0; // the new cycle's clock has read nothing yet
            }
            run.point += 1;
            instruments.meterSetPotential(potential(run.point));
        }
        run.schedule.lastPass = passTime;
    } while (t - t0 < sliceSeconds);
    return SliceEnd::TimeUp;
}

// Copies the position, the open sum and the schedule into a RunProgress. It copies back only the
// sum, the count and the schedule, because the Store sink has already written each point and
// position into m.
SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          RunSchedule& schedule, double sliceSeconds) {
    RunProgress run;
    run.pointPeriod = m.pointPeriod;
    run.pointsPerCycle = m.pointsPerCycle;
    run.cycleCount = static_cast<int>(m.capacitanceTable.size()) - 1;
    run.sweepPotentials = m.sweepPotentials;
    run.cycle = m.cycleIndex;
    run.point = m.pointIndex;
    run.readingSum = m.readingSum;
    run.readingCount = m.readingCount;
    run.schedule = schedule;

    class Store final : public PointSink {
    public:
        Store(MeasurementState& m, RunDisplay& display) : m_(m), display_(display) {}
        void pointFinished(const StoredPoint& p) override {
            storeFinishedPoint(m_, p);
            display_.pointStored(p);
            if (p.opensNextCycle)
                display_.cycleStarted(m_.sweepPotentials[0], p.capacitance);
        }

    private:
        MeasurementState& m_;
        RunDisplay& display_;
    } store(m, display);

    RunGuard guard(m.pointsPerCycle * m.pointPeriod);
    const SliceEnd end = acquisitionSlice(run, instruments, store, guard, sliceSeconds);
    m.readingSum = run.readingSum;
    m.readingCount = run.readingCount;
    schedule = run.schedule;
    return end;
}

SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          double sliceSeconds) {
    RunSchedule unused;
    return measurementSlice(m, instruments, display, unused, sliceSeconds);
}

bool fellBehindSchedule(double cycleSeconds, int pointIndex, double pointPeriod) {
    return cycleSeconds * 0.99 > pointIndex * pointPeriod;
}

bool runFellBehind(RunStop how, double now, const RunSchedule& schedule, int pointIndex,
                   double pointPeriod) {
    switch (how) {
    case RunStop::ByOperator:
        return fellBehindSchedule(now, pointIndex, pointPeriod);
    case RunStop::Completed:
        return fellBehindSchedule(schedule.passBeforeLastPoint, pointIndex, pointPeriod);
    case RunStop::Closing:
        return false;
    }
    return false;
}
