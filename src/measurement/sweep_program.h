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

// Recomputes PointPeriod from the step and the speed. While either was never
// taken (still 0) nothing is computed and false is returned: the period and
// its texts stay as they were.
bool updatePointPeriod(MeasurementState& m);

// "Measurement period: 10.0 ms" for a period of 0.01 s: the text of the two
// sweep hints and of the period label.
QString pointPeriodText(double pointPeriodSeconds);

enum class SweepProgramResult {
    Built,
    NoStep,   // no potential step was ever taken: nothing to divide by
    TooLarge, // the range holds more points than one cycle may have
};

// Largest PointsPerCycle a sweep program may have; beyond it one cycle alone
// would not fit in memory.
inline constexpr int kMaxPointsPerCycle = 20'000'000;

// Fills PointsPerCycle and SweepPotentials for a sweep from potMin rising by
// |potMax - potMin| in steps of PotentialStep and back (volts). The quotient
// and every potential are computed in extended precision and rounded once.
// On failure the state is left unchanged.
SweepProgramResult buildSweepProgram(MeasurementState& m, double potMin, double potMax);

// Largest number of cells the capacitance table may hold (CycleCount + 1
// rows of PointsPerCycle + 1 columns), about 800 MB of values.
inline constexpr long long kMaxTableCells = 100'000'000;

// Sizes CapacitanceTable for a run: CycleCount + 1 rows of PointsPerCycle + 1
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
// step, and makes room for CycleCount + 1 rows in the table. Only the
// capacity of the table's rows may grow; their sizes and values stay.
RunLayoutResult prepareRunLayout(MeasurementState& m, double potMin, double potMax,
                                 RunLayout& layout);

// Puts a prepared layout into the measurement: PointsPerCycle,
// SweepPotentials and the sized table (kept cells keep their values).
void applyRunLayout(MeasurementState& m, RunLayout&& layout) noexcept;
