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

// One measurement slice: reads the meter for about `sliceSeconds` of
// instrument time, finishing each point at the first reading after its
// deadline. The run's cycle count is the one its table was sized for, so
// editing the cycle count during a run never reaches past the table. Returns
// LastCycleDone once the last point of the last cycle is stored; the caller
// then stops the run.
SliceEnd measurementSlice(MeasurementState& m, RunInstruments& instruments, RunDisplay& display,
                          double sliceSeconds = kSliceSeconds);

// The readings fell behind the schedule by more than about 1 %: the time spent
// in the current cycle against the time its finished points should have taken.
bool fellBehindSchedule(double cycleSeconds, int pointIndex, double pointPeriod);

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
