#pragma once

#include <QString>
#include <optional>

struct MeasurementState;

// How long a run takes and how far it has come, from the instruments' own
// schedule: every point is due one point period after the one before, and
// the clock starts again with each cycle, whose first point is the last of
// the cycle before.

// What a run was laid out for.
struct RunPlan {
    int cycleCount = 0;
    int pointsPerCycle = 0;
    double pointPeriod = 0; // s

    double cycleSeconds() const { return pointsPerCycle * pointPeriod; }
    double totalSeconds() const { return cycleCount * cycleSeconds(); }
};

// The run the sweep values in force would lay out between `potMin` and
// `potMax` (V); none while no step, cycle count or period was taken, or the
// sweep holds more points than a cycle may have.
std::optional<RunPlan> plannedRun(const MeasurementState& m, double potMin, double potMax);

// Where a run stands: the cycle being measured, the share of the schedule
// done (0 .. 1), the percentage shown (rounded down, so 100 % only at the
// end) and the seconds still to go.
struct RunStanding {
    int cycle = 1;
    double fraction = 0;
    int percent = 0;
    double secondsLeft = 0;
};

// The standing after the point `point` of cycle `cycle` was finished (point
// -1: none yet). A point that ends a cycle counts as the start of the next
// one, except in the last cycle.
RunStanding runStanding(const RunPlan& plan, int cycle, int point);

// A count with thousands separators ("6,002"), the same on every system so
// that the texts below read alike in every test and every file.
QString countText(long long count);

// A length of time for planning: "6.6 s" under a minute, "1 min 6 s" under
// an hour, "2 h 5 min" beyond.
QString durationText(double seconds);

// Time left as a clock shows it, whole seconds rounded up: "0:38", "1:02:05".
QString clockText(double seconds);

// The planned length beside the sweep fields: "3 cycles × 22.0 s = 1 min 6 s".
QString plannedLengthText(const RunPlan& plan);

// The status bar's line during a run: "Cycle 2 of 3 · 43 % · 0:38 left".
QString runStandingText(const RunStanding& standing, int cycleCount);

// The window title during a run: "43 % — Morvane".
QString runTitle(int percent, const QString& caption);
