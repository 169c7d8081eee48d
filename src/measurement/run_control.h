#pragma once

#include "measurement/measurement_state.h"

#include <QString>
#include <optional>

// What a run needs of the instruments: the instrument clock (seconds since its
// last reset) and the meter.
class RunInstruments {
public:
    virtual ~RunInstruments() = default;
    virtual double GetTime() = 0;
    virtual double CMTRGetCapacitance() = 0;
    virtual void CMTRSetPotential(double potential) = 0;
    virtual void TimerReset() = 0;
    virtual void TimerStart() = 0;
};

// A point just stored: its cycle and index, potential (V), averaged
// capacitance (F) and how many readings went into it.
struct StoredPoint {
    int cycle;
    int point;
    double potential;
    double capacitance;
    int readings;
};

// What the window shows of a run while it goes on.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void pointStored(const StoredPoint& point) = 0;
    // A new cycle begins with the point it shares with the previous one.
    virtual void cycleStarted(double potential, double capacitance) = 0;
};

enum class SliceEnd { TimeUp, LastCycleDone };

inline constexpr double kSliceSeconds = 0.11;

// When the run last read the meter, on the clock of the current cycle: kept
// from one slice to the next, so that the end of a run can tell a point
// finished late from one finished at the first reading after its deadline.
struct RunSchedule {
    double lastPass = 0;            // the latest reading of this cycle (0: none yet)
    double passBeforeLastPoint = 0; // the reading before the one that finished the last point
};

// One measurement slice: reads the meter for about `sliceSeconds` of
// instrument time, finishing each point at the first reading after its
// deadline. Every point stored marks the data unsaved, also after a save
// made during the run. The run's cycle count is the one its table was sized
// for, so editing the cycle count during a run never reaches past the table.
// Returns LastCycleDone once the last point of the last cycle is stored; the
// caller then stops the run.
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

// What a run start needs to know before anything starts.
struct RunRequest {
    double potMin = 0; // V
    double potMax = 0; // V
    double potentialStep = 0;
    double sweepSpeed = 0;
    int cycleCount = 0;
    int rangeIndex = -1;
};

// Why a run cannot start, in words that say what to change; nullopt when it can.
std::optional<QString> runRefusal(const RunRequest& request);

// The start time as the system writes it: short date, a blank, the long time
// (without a time-zone name).
QString startTimeText();
