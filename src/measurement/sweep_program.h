#pragma once

#include "measurement/measurement_state.h"

#include <QString>
#include <QStringView>
#include <vector>

// The sweep values of a run follow the sweep edits (mV/s, mV, cycles): only
// texts that read as more than zero are taken; anything else leaves the state
// as it was. Each returns whether the value was taken.
bool applySweepSpeedText(MeasurementState& m, QStringView text);
bool applyPotentialStepText(MeasurementState& m, QStringView text);
bool applyCycleCountText(MeasurementState& m, QStringView text);

// Recomputes pointPeriod from the step and the speed. While either was never
// taken (still 0) nothing is computed and false is returned: the period and
// its texts stay as they were.
bool updatePointPeriod(MeasurementState& m);

// Which of the three sweep edits changed.
enum class SweepText { SweepSpeed, PotentialStep, Cycles };

// The text of a sweep edit changed: its value is taken as above, and a new
// sweep speed or potential step recomputes the point period. True when the
// point period was recomputed (its texts then need showing again). The
// window's edits and the file loader both take their texts through here.
bool takeSweepText(MeasurementState& m, SweepText which, QStringView text);

// A point period in milliseconds with the precision it needs: three
// significant figures, at least one decimal, no trailing zero after the
// first ("10.0", "0.05", "0.125", "333.3").
QString periodMillisecondsText(double pointPeriodSeconds);

enum class SweepProgramResult {
    Built,
    NoStep,   // no potential step was ever taken: nothing to divide by
    TooLarge, // the range holds more points than one cycle may have
};

// Largest pointsPerCycle a sweep program may have; beyond it one cycle alone
// would not fit in memory.
inline constexpr int kMaxPointsPerCycle = 20'000'000;

// Half the points of one cycle of a sweep from potMin to potMax (V) in steps
// of `step`: the nearest whole number to |potMax - potMin| / step, formed in
// extended precision, a half going to the even neighbour. It stays in
// extended precision so that a range of any size can be judged before it
// becomes a count (pointsPerCycle is twice it; a table row holds one more).
long double sweepHalfPoints(double potMin, double potMax, long double step);

// Fills pointsPerCycle and sweepPotentials for a sweep from potMin rising by
// |potMax - potMin| in steps of potentialStep and back (volts). The quotient
// and every potential are computed in extended precision and rounded once.
// On failure the state is left unchanged.
SweepProgramResult buildSweepProgram(MeasurementState& m, double potMin, double potMax);

// Largest number of cells the capacitance table may hold (cycleCount + 1
// rows of pointsPerCycle + 1 columns), about 800 MB of values.
inline constexpr long long kMaxTableCells = 100'000'000;

// Whether a capacitance table of `rows` rows of `columns` cells may be made:
// within kMaxTableCells and kMaxTableBytes.
bool capacitanceTableFits(long long rows, long long columns);

// Sizes capacitanceTable for a run: cycleCount + 1 rows of pointsPerCycle + 1
// cells. Cells that existed keep their values, new ones are 0. Returns false,
// changing nothing, when the table would be larger than kMaxTableCells or
// kMaxTableBytes.
bool sizeCapacitanceTable(MeasurementState& m);

// Everything a run start allocates, made while the measurement is still the
// old one: the sweep program, and the table's growth (the room every kept row
// needs, and the rows it lacks). Applying it allocates nothing and cannot
// fail, so a run refused for want of memory leaves the measurement as it was.
struct RunLayout {
    int pointsPerCycle = 0;
    std::vector<double> sweepPotentials;
    size_t rows = 0;
    size_t columns = 0;
    std::vector<std::vector<double>> addedRows;
};

enum class RunLayoutResult {
    Ready,
    NoStep,      // no potential step was ever taken
    NoCycles,    // no cycle count was ever taken
    TooLarge,    // beyond kMaxPointsPerCycle, kMaxTableCells or kMaxTableBytes
    OutOfMemory, // the memory could not be had; nothing changed
};

// Builds the sweep program for potMin .. potMax (volts) with the state's
// step, and makes room for cycleCount + 1 rows in the table. Only the
// capacity of the table's rows may grow; their sizes and values stay.
RunLayoutResult prepareRunLayout(MeasurementState& m, double potMin, double potMax,
                                 RunLayout& layout);

// Puts a prepared layout into the measurement: pointsPerCycle,
// sweepPotentials and the sized table (kept cells keep their values).
void applyRunLayout(MeasurementState& m, RunLayout&& layout) noexcept;
