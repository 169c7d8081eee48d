#pragma once

#include "measurement/measurement_state.h"

#include <QString>

enum class RunEndReason;

// How far the recorded points of a measurement reach, read from the table
// and its indices alone, so that a reopened file tells the same as the run
// that made it.
struct RunOutcome {
    int cyclesPlanned = 0;   // the cycles the table was sized for
    int cyclesReached = 0;   // cycles holding recorded points
    int columnsPerCycle = 0; // points of a whole cycle, its first shared with the cycle before
    long long points = 0;    // recorded points
    // Every point of every cycle was measured: the run ended by itself.
    bool complete = false;
    // Where an incomplete run stopped: the cycle and the points recorded in it.
    int stopCycle = 0;
    int stopPoint = 0;
};

RunOutcome runOutcome(const MeasurementState& m);

// Why an instrument fault ended a run, in a few words ("the timer stopped
// counting"); empty for a run that was completed or stopped.
QString runFaultReason(RunEndReason reason);

// The line the status bar keeps once a run has ended: "Run finished: 3
// cycles, 6,002 points", "Stopped by the operator in cycle 1 at point 1,814
// of 2,001", or for a fault "Run stopped: the timer stopped counting".
QString runEndLine(const RunOutcome& outcome, RunEndReason reason);

// What a report or an export says of the data: "Recorded: 3 of 3 cycles,
// 6,002 points" or "Recorded: 1 of 3 cycles, stopped in cycle 1 at point
// 1,814"; empty while nothing is recorded.
QString recordedLine(const RunOutcome& outcome);
