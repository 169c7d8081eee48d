#pragma once

#include "measurement/measurement_state.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

// What a run needs of the instruments: the instrument clock (seconds since its
// last reset), the meter, and steady time to bound every wait on them. The
// defaults serve instruments that have nothing to switch or to report.
class RunInstruments {
public:
    virtual ~RunInstruments() = default;
    virtual double timerTime() = 0;
    virtual double meterCapacitance() = 0;
    virtual void meterSetPotential(double potential) = 0;
    virtual void timerReset() = 0;
    virtual void timerStart() = 0;
    virtual void timerStop() {}
    virtual void meterOn(int /*electrodes*/, int /*range*/, double /*potential*/) {}
    virtual void meterOff() {}
    // Whether the port stopped working while in use, and why (naming the
    // port and the reason).
    virtual bool portFailed() { return false; }
    virtual QString portFailure() { return {}; }
    // Monotonic time in nanoseconds that passes whatever the instruments do.
    virtual std::int64_t steadyNanoseconds();
    // Returns once steadyNanoseconds() has reached `steadyNs`, without
    // burning the processor. Whoever gives steady time its own clock waits
    // on that clock too.
    virtual void waitUntilSteady(std::int64_t steadyNs);
    // Gives the processor away for a moment: the calling thread blocks in
    // the system, whatever clock the instruments keep.
    virtual void blockBriefly();
};

// A point just finished: its cycle and index, potential (V), averaged
// capacitance (F) and how many readings went into it.
struct StoredPoint {
    int cycle = 0;
    int point = 0;
    double potential = 0;
    double capacitance = 0;
    std::int64_t readings = 0;
    // The last point of a cycle that another follows: it is also point 0 of
    // the next cycle (the turning point at PotMin is shared, not measured again).
    bool opensNextCycle = false;
    // The last point of the last cycle: the run is complete.
    bool endsRun = false;
};

// Puts a finished point into the measurement: its cell, the indices (at a
// cycle change point 0 of the next cycle too), the accumulators back to 0.
// Every point stored marks the data unsaved, also after a save made during
// the run. The point must lie in the table the run was sized for (a checked
// build stops at one outside it); elsewhere such a point is not stored.
void storeFinishedPoint(MeasurementState& m, const StoredPoint& point);

// What the window shows of a run while it goes on.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void pointStored(const StoredPoint& point) = 0;
    // A new cycle begins with the point it shares with the previous one.
    virtual void cycleStarted(double potential, double capacitance) = 0;
};

// Where the acquisition loop hands each finished point.
class PointSink {
public:
    virtual ~PointSink() = default;
    virtual void pointFinished(const StoredPoint& point) = 0;
};

enum class SliceEnd {
    TimeUp,        // the slice's time is over; the run goes on
    LastCycleDone, // the last point of the last cycle is stored
    Stopped,       // a stop was asked for
    Fault,         // the instruments cannot go on (see RunGuard)
};

inline constexpr double kSliceSeconds = 0.11;

// When the run last read the meter, on the clock of the current cycle: kept
// from one slice to the next, so that the end of a run can tell a point
// finished late from one finished at the first reading after its deadline.
struct RunSchedule {
    double lastPass = 0;            // the latest reading of this cycle (0: none yet)
    double passBeforeLastPoint = 0; // the reading before the one that finished the last point
};

// The run as the acquisition loop sees it: the sweep it walks, where it
// stands and the readings taken for the point being measured.
struct RunProgress {
    double pointPeriod = 0;
    int pointsPerCycle = 0;
    int cycleCount = 0; // the cycles the table was sized for
    // The potentials of one cycle; they stay unchanged while the run goes on.
    std::span<const double> sweepPotentials;
    int cycle = 1;
    int point = 0;
    double readingSum = 0;
    std::int64_t readingCount = 0; // 64 bits: no point period can overflow it
    RunSchedule schedule;
};

// What can end a run besides its own end and a stop.
enum class InstrumentFault {
    None,
    ClockStuck,  // the instrument clock did not advance for kClockStuckNanoseconds
    ClockJumped, // it jumped by more than the run can last (a floating bus reads all ones)
    PortFailed,  // the port stopped working in use
};

// A clock that reads the same for this long of steady time has stopped.
inline constexpr std::int64_t kClockStuckNanoseconds = 1'000'000'000;
// The smallest jump taken for a fault: more than any one reading pass can
// take with its bounded waits, so that short runs never mistake a slow
// reading for a jump.
inline constexpr double kMinClockJumpSeconds = 10;

// Judges every reading of the instrument clock against steady time, and the
// port after every access, so that no loop waits on the instruments alone.
// A reading that fails is not used: the run stops before it can store it.
class RunGuard {
public:
    // `cycleSeconds`: the nominal length of one cycle, the longest span the
    // clock, cleared at every cycle, has to cover; a jump beyond it (and
    // beyond kMinClockJumpSeconds) is no time that passed. `stop`, when
    // given, is asked before every reading pass.
    explicit RunGuard(double cycleSeconds, const std::atomic<bool>* stop = nullptr);

    // The clock was cleared and reads from 0 again.
    void clockRestarted(std::int64_t steadyNs);
    // Reads the instrument clock into `t`; false when the run must stop. A
    // jump is read once more, so that a single disturbed reading is not
    // taken for a fault: only a jump the second reading confirms (a floating
    // bus reads all ones again) is one.
    bool readClock(RunInstruments& instruments, double& t);
    // After a meter reading or a bus write; false when the port failed.
    bool portWorks(RunInstruments& instruments);
    // A thread that may not poll on without blocking (a real-time one)
    // blocks briefly whenever `steadyNs` of steady time passed since it last
    // did; 0 (the default) never blocks.
    void blockEvery(std::int64_t steadyNs) { blockEvery_ = steadyNs; }
    // Before each reading pass: blocks when that is due.
    void giveWay(RunInstruments& instruments);
    // Acquire: what the asking thread did before it asked is seen by the worker.
    bool stopAsked() const { return stop_ && stop_->load(std::memory_order_acquire); }

    InstrumentFault fault() const { return fault_; }
    // The clock before the fault and the reading that was judged.
    double lastTime() const { return lastTime_; }
    double faultTime() const { return faultTime_; }
    const QString& portFailure() const { return portFailure_; }

private:
    enum class Verdict { Good, Jumped, Fault };
    Verdict judge(RunInstruments& instruments, double t);

    double jumpLimit_;
    const std::atomic<bool>* stop_;
    double lastTime_ = 0;
    // Since when the clock has read lastTime_ again (none while it counts).
    std::optional<std::int64_t> sameSince_;
    bool started_ = false;
    std::int64_t blockEvery_ = 0;
    std::optional<std::int64_t> blockedAt_;
    InstrumentFault fault_ = InstrumentFault::None;
    double faultTime_ = 0;
    QString portFailure_;
};

// Holds the meter where it was switched on for `seconds` of steady time
// before the run's clock starts, so that the cell settles at the first
// potential. Waits in short steps and asks `guard` for a stop before each:
// false when a stop ended the quiet time.
bool holdQuietTime(RunInstruments& instruments, double seconds, const RunGuard& guard);

// One slice of the acquisition loop: reads the meter for about
// `sliceSeconds` of instrument time, finishing each point at the first
// reading after its deadline and handing it to `sink`. At the end of a cycle
// the clock is cleared and restarted, and the slice ends with that pass
// unless the cycle lasted less than a slice. The slice also ends when the
// guard sees a stop or a fault, before the reading pass concerned is used.
// Before each pass the guard may block briefly (RunGuard::blockEvery).
SliceEnd acquisitionSlice(RunProgress& run, RunInstruments& instruments, PointSink& sink,
                          RunGuard& guard, double sliceSeconds = kSliceSeconds);

// The same slice on a measurement held by the caller: the points go straight
// into `m` (storeFinishedPoint) and to `display`. The run's cycle count is the
// one its table was sized for, so editing the cycle count during a run never
// reaches past the table. A clock that does not advance for 1 s ends the
// slice too (SliceEnd::Fault).
SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          RunSchedule& schedule, double sliceSeconds = kSliceSeconds);
// The same without keeping the schedule, for callers that never ask about it.
SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          double sliceSeconds = kSliceSeconds);

// The readings fell behind the schedule by more than about 1 %: the time spent
// in the current cycle against the time its finished points should have taken.
bool fellBehindSchedule(double cycleSeconds, int pointIndex, double pointPeriod);

// How a run came to its end.
enum class RunStop {
    ByOperator, // Stop, Esc, or a command that replaces the measurement
    Completed,  // the last point of the last cycle was stored
    Closing,    // the program ends: nothing is reported
};

// Whether the end of a run says "Sweep speed too fast". Stopped by the
// operator: the time on the clock (`now`) against the deadline of the point
// being measured. Completed: the last point was finished by the first reading
// after its deadline, so the question is whether the reading before it had
// already come after that deadline; a run that kept its schedule, one of a
// single point included, never reports.
bool runFellBehind(RunStop how, double now, const RunSchedule& schedule, int pointIndex,
                   double pointPeriod);
