/*
 * Runs a measurement in slices. measurementSlice copies the run's position and its open reading
 * sum out of MeasurementState into a RunProgress. acquisitionSlice then reads the meter until the
 * slice's instrument time is used up, and measurementSlice copies the sum and the schedule back.
 * Each finished point passes through a local PointSink to storeFinishedPoint, which writes the
 * table and moves cycleIndex and pointIndex, and then to the RunDisplay. A RunGuard checks every
 * clock reading and the port, and a jump, a stuck clock or a port failure ends the slice with
 * Fault. The other functions judge lateness, word refusals and warnings, and format the start
 * time.
 */
#include "measurement/run_control.h"

#include "core/contract_check.h"
#include "core/fixed_notation.h"
#include "measurement/sweep_program.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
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

// Waits on the steady clock in steps of at most kStepNs, so a stop ends the wait early. Zero,
// negative or NaN seconds return true at once because the comparison is negated. The length is
// capped at kMaxQuietTimeSeconds. For example, 2.5 s within the cap gives 2 500 000 000 ns, which
// is about 250 waits.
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

// Writes one finished point and moves the position to the point to measure next. Cycles start at
// row 1. A point that opens the next cycle is also copied into column 0 of the next row, and
// measuring resumes at point 1 there. The open reading sum and count are zeroed, so the next point
// averages only its own readings.
void storeFinishedPoint(MeasurementState& m, const StoredPoint& p) {
    const auto rows = static_cast<int>(m.capacitanceTable.size());
    const int nextCycle = p.opensNextCycle ? p.cycle + 1 : p.cycle;
    // The run was sized for this table, so each point it finishes has a cell
    // in its cycle's row (and the next cycle's row, when it opens one).
    MORVANE_ASSERT(
        p.cycle >= 1 && nextCycle < rows && p.point >= 0 && p.point <= m.pointsPerCycle &&
        static_cast<size_t>(p.point) < m.capacitanceTable[static_cast<size_t>(p.cycle)].size());
    // The same bounds are checked again, so that if the assertion does not stop the program, a
    // point outside the table is dropped and the state is left as it was.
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

// The largest clock step accepted between two readings is one cycle's planned length, but never
// less than kMinClockJumpSeconds, so a very short cycle does not make ordinary steps look like
// jumps.
RunGuard::RunGuard(double cycleSeconds, const std::atomic<bool>* stop)
    : jumpLimit_(std::max(cycleSeconds, kMinClockJumpSeconds)), stop_(stop) {}

// Called after the instrument timer is reset. The next reading is judged against 0, and the
// stuck-clock wait counts from the reset, so a timer that never starts counting is still caught.
void RunGuard::clockRestarted(std::int64_t steadyNs) {
    started_ = true;
    lastTime_ = 0;
    sameSince_ = steadyNs;
}

bool RunGuard::portWorks(RunInstruments& instruments) {
    if (fault_ != InstrumentFault::None)
        return false;
    if (!instruments.portFailed())
        return true;
    fault_ = InstrumentFault::PortFailed;
    portFailure_ = instruments.portFailure();
    return false;
}

// Reads the instrument clock and accepts the reading when judge calls it good. One jump is
// forgiven by reading again; only a second jump in a row is recorded as ClockJumped. In every case
// t keeps the last reading.
bool RunGuard::readClock(RunInstruments& instruments, double& t) {
    t = instruments.GetTime();
    Verdict v = judge(instruments, t);
    if (v == Verdict::Jumped) {
        t = instruments.GetTime();
        v = judge(instruments, t);
        if (v == Verdict::Jumped) {
            fault_ = InstrumentFault::ClockJumped;
            faultTime_ = t;
            return false;
        }
    }
    return v == Verdict::Good;
}

// Classifies one reading. The first reading only sets the reference. A reading farther than
// jumpLimit_ from the reference, in either direction, is a jump and leaves the reference
// unchanged. A changed reading becomes the new reference. An unchanged reading counts toward a
// stuck clock. For example, with a 2 s limit and 5.0 as reference, 7.5 is Jumped, and 5.3 is Good
// and becomes the reference.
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

// Loops for sliceSeconds of instrument time, counted from t0. Each pass checks for a stop, reads
// and judges the clock, and adds one meter reading to the sum, including the reading that finishes
// a point. Once the clock passes point × pointPeriod, the averaged point goes to the sink, the sum
// restarts and the meter moves to the next potential.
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
        if (!guard.readClock(instruments, t))
            return SliceEnd::Fault;
        const double reading = instruments.CMTRGetCapacitance();
        if (!guard.portWorks(instruments))
            return SliceEnd::Fault;
        run.readingSum += reading;
        run.readingCount += 1;
        double passTime = t;
        // For example, with a 0.05 s period and point 3, the deadline is 0.15 s. A reading at
        // 0.152 s finishes point 3 with the average of every reading since point 2.
        if (t > run.point * run.pointPeriod) {
            StoredPoint p;
            p.cycle = run.cycle;
            p.point = run.point;
            p.potential = potential(run.point);
            p.capacitance = run.readingSum / static_cast<double>(run.readingCount);
            p.readings = run.readingCount;
            // A one-point cycle never steps past its single column: it ends the run.
            p.opensNextCycle = run.point >= last && run.cycle < run.cycleCount && last > 0;
            // Example with pointsPerCycle 40 and 3 cycles: point 40 of cycles 1 and 2 opens the
            // next cycle, and point 40 of cycle 3 ends the run.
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
                // The timer restarts for each cycle, so deadlines count from the cycle's start.
                // The guard is told, so the drop to about 0 is not taken for a jump. t0 is read
                // again, so the slice length counts on the new clock.
                instruments.TimerReset();
                instruments.TimerStart();
                guard.clockRestarted(instruments.steadyNanoseconds());
                if (!guard.readClock(instruments, t0))
                    return SliceEnd::Fault;
                passTime = 0; // the new cycle's clock has read nothing yet
            }
            run.point += 1;
            instruments.CMTRSetPotential(potential(run.point));
        }
        run.schedule.lastPass = passTime;
    } while (t - t0 < sliceSeconds);
    return SliceEnd::TimeUp;
}

// The cycle count is the table's row count minus one, because cycles start at row 1. The position
// is not copied back, since storeFinishedPoint has already written it into m for each point. The
// sum copied back holds the readings of the point still open.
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

    // The jump limit is one cycle's planned length; for example, 40 points × 0.05 s gives 2 s.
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

// Example with pointIndex 20 and a period of 0.05 s, so 1.0 s is planned. 1.02 s gives 1.0098 >
// 1.0, which is behind; 1.01 s gives 0.9999, which is not.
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

namespace {

// `value` rounded down to two significant figures, as text ("83", "8.3",
// "0.83").
QString twoFiguresDown(double value) {
    // Multiplies by ten until there are two digits before the point, counting decimals, or divides
    // down from 100 and above, which makes decimals negative. It then floors and scales back. For
    // example, 8.37 becomes 83.7 with 1 decimal, giving "8.3", and 1234 becomes 12.34 with −2,
    // giving "1200". At most six decimals are used.
    int decimals = 0;
    double scaled = value;
    while (scaled < 10 && decimals < 6) {
        scaled *= 10;
        ++decimals;
    }
    while (scaled >= 100) {
        scaled /= 10;
        --decimals;
    }
    // A hair above the floor, so that 80 computed as 79.999... stays 80.
    const double rounded = std::floor(scaled + 1e-9) * std::pow(10.0, -decimals);
    return fixedText(rounded, std::max(decimals, 0));
}

} // namespace

// Without a usable pair, meaning planned not above 0 or measured not above planned (NaN included),
// only general advice is added. Otherwise the suggested speed scales the current one by
// planned/measured: 100 mV/s with 10 s planned and 12.5 s measured gives 80 mV/s.
QString sweepTooFastText(double measuredSeconds, double plannedSeconds, double sweepSpeedMvPerS,
                         double pointPeriodSeconds) {
    QString text = QCoreApplication::translate("RunControl", "Sweep speed too fast");
    if (!(plannedSeconds > 0) || !(measuredSeconds > plannedSeconds))
        return text + QCoreApplication::translate(
                          "RunControl", "\n\nThe meter could not keep up with the schedule. Lower "
                                        "the sweep speed or enlarge the potential step.");
    text += QCoreApplication::translate(
                "RunControl", "\n\nThe cycle took %1 s on the instrument clock where %2 s were "
                              "planned: the meter could not finish its readings within the %3 ms "
                              "of each point, so the points averaged fewer readings than planned.")
                .arg(fixedText(measuredSeconds, 1), fixedText(plannedSeconds, 1),
                     periodMillisecondsText(pointPeriodSeconds));
    const double keepsUp = sweepSpeedMvPerS * plannedSeconds / measuredSeconds;
    if (sweepSpeedMvPerS > 0 && keepsUp > 0)
        text += QCoreApplication::translate(
                    "RunControl", "\n\nLower the sweep speed to at most about %1 mV/s, or enlarge "
                                  "the potential step.")
                    .arg(twoFiguresDown(keepsUp));
    else
        text += QCoreApplication::translate(
            "RunControl", "\n\nLower the sweep speed or enlarge the potential step.");
    return text;
}

// Checks in a fixed order and returns only the first problem. A range shorter than half a step is
// accepted for a single cycle. The sizes are computed in long double before any table exists, so
// large counts are compared without integer overflow.
std::optional<QString> runRefusal(const RunRequest& r) {
    if (r.cycleCount <= 0)
        return QCoreApplication::translate(
            "RunControl", "The number of cycles must be a whole number greater than 0.");
    if (r.sweepSpeed <= 0)
        return QCoreApplication::translate("RunControl",
                                           "The sweep speed must be greater than 0 mV/s.");
    if (r.potentialStep <= 0)
        return QCoreApplication::translate("RunControl",
                                           "The potential step must be greater than 0 mV.");
    if (r.rangeIndex < 0 || r.rangeIndex > 1)
        return QCoreApplication::translate(
            "RunControl", "Choose a charging current under Options before starting a run.");
    if (r.potMax < r.potMin)
        return QCoreApplication::translate(
            "RunControl", "P max is below P min: enter a maximum potential above the "
                          "minimum potential.");
    const long double half = sweepHalfPoints(r.potMin, r.potMax, r.potentialStep);
    if (!(half > 0) && r.cycleCount > 1)
        return QCoreApplication::translate(
            "RunControl", "The potential range is shorter than half a potential step: widen "
                          "the range, reduce the step, or run a single cycle.");
    // One table row: points 0 .. pointsPerCycle of a cycle.
    const long double points = 2.0L * half + 1.0L;
    // Row 0 adds one row to the cycles: half 20 gives 41 points, and 3 cycles need 41 × 4 = 164
    // cells.
    const long double cells = points * (static_cast<long double>(r.cycleCount) + 1.0L);
    if (points > kMaxPointsPerCycle + 1.0L || cells > static_cast<long double>(kMaxTableCells))
        return QCoreApplication::translate(
                   "RunControl", "This run would need %1 values, more than the %2 the program can "
                                 "hold: reduce the number of cycles or the potential range, or "
                                 "enlarge the potential step.")
            .arg(QString::fromStdString(fixedString(static_cast<double>(cells), 0)))
            .arg(kMaxTableCells);
    // Many short rows cost more than their cells: the table's memory is bounded too.
    const double bytes = capacitanceTableBytes(r.cycleCount + 1LL, static_cast<long long>(points));
    if (bytes > kMaxTableBytes)
        return QCoreApplication::translate(
                   "RunControl", "This run's table of %1 cycles would take %2 MB, more than the %3 "
                                 "MB the program can hold: reduce the number of cycles.")
            .arg(r.cycleCount)
            .arg(QString::fromStdString(fixedString(bytes / 1e6, 0)))
            .arg(QString::fromStdString(fixedString(kMaxTableBytes / 1e6, 0)));
    return std::nullopt;
}

// Takes the system locale's short date and long time format. Every standalone run of t letters,
// with the blanks before it, is removed from the time format. For example, "h:mm:ss AP t" becomes
// "h:mm:ss AP".
QString startTimeText(const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Qt's long time names the time zone ("t"); the run time never did.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    timeFormat.remove(zone);
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(now.time(), timeFormat.trimmed());
}
