/*
 * Turns the typed sweep fields into the values a run uses, and lays out the run's potentials and
 * capacitance table. Speed and step are stored as thousandths of the typed numbers, and the point
 * period follows as step / speed once both are positive. The layout is built in two phases.
 * prepareRunLayout computes the potentials and reserves all memory, reporting OutOfMemory while
 * the table's sizes and values stay as they were. applyRunLayout then installs the layout without
 * allocating. buildSweepProgram and sizeCapacitanceTable do the same steps directly on the
 * measurement.
 */
#include "measurement/sweep_program.h"

#include "core/fixed_notation.h"
#include "core/number_reader.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <new>

bool applySweepSpeedText(MeasurementState& m, QStringView text) {
    // Rejects zero, negative and NaN alike; the value is kept as a thousandth of what was typed,
    // so 50 becomes 0.05.
    const double v = readNumber(text);
    if (!(v > 0))
        return false;
    m.sweepSpeed = v / 1000;
    return true;
}

bool applyPotentialStepText(MeasurementState& m, QStringView text) {
    const double v = readNumber(text);
    if (!(v > 0))
        return false;
    m.potentialStep = v / 1000;
    return true;
}

bool applyCycleCountText(MeasurementState& m, QStringView text) {
    const int n = readInteger(text);
    if (n <= 0)
        return false;
    m.cycleCount = n;
    return true;
}

bool updatePointPeriod(MeasurementState& m) {
    // Settings with a bad sweep speed leave it at 0 until one is typed; the
    // period is only known once both values are.
    if (!(m.sweepSpeed > 0) || !(m.potentialStep > 0))
        return false;
    // For example, a step of 0.002 and a speed of 0.05 give 0.04 s per point.
    m.pointPeriod = m.potentialStep / m.sweepSpeed;
    return true;
}

bool takeSweepText(MeasurementState& m, SweepText which, QStringView text) {
    switch (which) {
    case SweepText::SweepSpeed:
        return applySweepSpeedText(m, text) && updatePointPeriod(m);
    case SweepText::PotentialStep:
        return applyPotentialStepText(m, text) && updatePointPeriod(m);
    // The result says whether the point period was recomputed, so a cycle count, taken or not,
    // always returns false.
    case SweepText::Cycles:
        applyCycleCountText(m, text);
        return false;
    }
    return false;
}

long double sweepHalfPoints(double potMin, double potMax, long double step) {
    // Rounds to the nearest whole step in the current rounding mode, and the absolute value makes
    // the order of the bounds irrelevant. For example, 0 to 1 in steps of 0.003 gives 333.
    return std::nearbyint(
        std::fabs((static_cast<long double>(potMax) - static_cast<long double>(potMin)) / step));
}

bool capacitanceTableFits(long long rows, long long columns) {
    // Cells are checked before bytes. Both factors come from an int plus one, so their long long
    // product cannot overflow.
    return rows > 0 && columns > 0 && rows * columns <= kMaxTableCells &&
           capacitanceTableBytes(rows, columns) <= kMaxTableBytes;
}

QString periodMillisecondsText(double pointPeriodSeconds) {
    const double ms = pointPeriodSeconds * 1000;
    if (!(ms > 0) || !std::isfinite(ms))
        return fixedText(ms, 1);
    constexpr int kSignificant = 3, kMostDecimals = 9;
    // Keeps three significant digits, with between 1 and 9 decimals. 0.04 s is 40 ms and gets 1
    // decimal, "40.0"; 0.0012345 s gives "1.23".
    const int decimals = std::clamp(kSignificant - 1 - static_cast<int>(std::floor(std::log10(ms))),
                                    1, kMostDecimals);
    QString text = fixedText(ms, decimals);
    const qsizetype firstDecimal = text.indexOf(u'.') + 1;
    // Trailing zeros go but one decimal stays: 0.0001 s is first "0.100" and ends as "0.1".
    while (text.size() > firstDecimal + 1 && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

namespace {

// Half the points of one cycle as a count; false when it is beyond the limit.
bool halfPointsPerCycle(double potMin, double potMax, long double step, int& half) {
    const long double exact = sweepHalfPoints(potMin, potMax, step);
    // Compared before the conversion so that a huge or non-finite range never
    // reaches an integer. A half takes whole points: an odd limit rounds down.
    constexpr int kMaxHalfPoints = kMaxPointsPerCycle / 2;
    // Also false for a NaN range, which fails every comparison.
    if (!(exact <= static_cast<long double>(kMaxHalfPoints)))
        return false;
    half = static_cast<int>(exact);
    return true;
}

// Rising from potMin in `half` steps and back along the same values.
std::vector<double> sweepPotentials(double potMin, long double step, int half) {
    const int points = 2 * half;
    // Index i and its mirror points - i get the same value, so the way back repeats the exact
    // potentials. Half 3 from 0 in steps of 0.1 gives 0, 0.1, 0.2, 0.3, 0.2, 0.1, 0.
    std::vector<double> out(static_cast<size_t>(points) + 1, 0.0);
    for (int i = 0; i <= half; ++i) {
        const double p = static_cast<double>(static_cast<long double>(potMin) + i * step);
        out[static_cast<size_t>(i)] = p;
        out[static_cast<size_t>(points - i)] = p;
    }
    return out;
}

// Makes room for `rows` rows of `columns` cells: the kept rows get the
// capacity, the missing rows are made in `added`. May throw std::bad_alloc;
// the table's sizes and values never change here.
void reserveTable(MeasurementState& m, size_t rows, size_t columns,
                  std::vector<std::vector<double>>& added) {
    auto& table = m.capacitanceTable;
    added.clear();
    if (rows > table.size()) {
        // Reserving the outer vector here lets resizeTable append the added rows without
        // reallocating.
        table.reserve(rows);
        added.reserve(rows - table.size());
        for (size_t r = table.size(); r < rows; ++r)
            added.emplace_back(columns, 0.0);
    }
    // Rows beyond `rows` are left alone here; resizeTable erases them.
    for (size_t r = 0; r < std::min(rows, table.size()); ++r)
        table[r].reserve(columns);
}

// Gives the table its size from the room reserveTable made: allocates nothing.
void resizeTable(MeasurementState& m, size_t rows, size_t columns,
                 std::vector<std::vector<double>>&& added) noexcept {
    auto& table = m.capacitanceTable;
    // Shrinking needs no memory, and growing rows stays within the capacity reserveTable gave.
    // Kept cells keep their values and new ones are 0.
    if (table.size() > rows)
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(rows), table.end());
    for (auto& row : table)
        row.resize(columns, 0.0);
    for (auto& row : added)
        table.push_back(std::move(row));
    added.clear();
}

} // namespace

SweepProgramResult buildSweepProgram(MeasurementState& m, double potMin, double potMax) {
    if (!(m.potentialStep > 0))
        return SweepProgramResult::NoStep;
    int half = 0;
    if (!halfPointsPerCycle(potMin, potMax, m.potentialStep, half))
        return SweepProgramResult::TooLarge;
    m.sweepPotentials = sweepPotentials(potMin, m.potentialStep, half);
    m.pointsPerCycle = 2 * half;
    return SweepProgramResult::Built;
}

bool sizeCapacitanceTable(MeasurementState& m) {
    // A cycle count of 0 is accepted here and gives a single row.
    if (m.cycleCount < 0 || m.pointsPerCycle < 0)
        return false;
    const long long rows = static_cast<long long>(m.cycleCount) + 1;
    const long long columns = static_cast<long long>(m.pointsPerCycle) + 1;
    if (!capacitanceTableFits(rows, columns))
        return false;
    std::vector<std::vector<double>> added;
    reserveTable(m, static_cast<size_t>(rows), static_cast<size_t>(columns), added);
    resizeTable(m, static_cast<size_t>(rows), static_cast<size_t>(columns), std::move(added));
    return true;
}

RunLayoutResult prepareRunLayout(MeasurementState& m, double potMin, double potMax,
                                 RunLayout& layout) {
    // Cleared first, so every early return leaves an empty layout.
    layout = {};
    if (!(m.potentialStep > 0))
        return RunLayoutResult::NoStep;
    if (m.cycleCount <= 0)
        return RunLayoutResult::NoCycles;
    int half = 0;
    if (!halfPointsPerCycle(potMin, potMax, m.potentialStep, half))
        return RunLayoutResult::TooLarge;
    const long long rows = static_cast<long long>(m.cycleCount) + 1;
    const long long columns = 2LL * half + 1;
    if (!capacitanceTableFits(rows, columns))
        return RunLayoutResult::TooLarge;
    try {
        layout.sweepPotentials = sweepPotentials(potMin, m.potentialStep, half);
        reserveTable(m, static_cast<size_t>(rows), static_cast<size_t>(columns), layout.addedRows);
    } catch (const std::bad_alloc&) {
        // Clearing the layout releases any rows already built. The table's sizes and values are as
        // before; only its capacity may have grown.
        layout = {};
        return RunLayoutResult::OutOfMemory;
    }
    layout.pointsPerCycle = 2 * half;
    layout.rows = static_cast<size_t>(rows);
    layout.columns = static_cast<size_t>(columns);
    return RunLayoutResult::Ready;
}

// Relies on the room prepareRunLayout reserved on this same table when it returned Ready.
void applyRunLayout(MeasurementState& m, RunLayout&& layout) noexcept {
    m.pointsPerCycle = layout.pointsPerCycle;
    m.sweepPotentials = std::move(layout.sweepPotentials);
    resizeTable(m, layout.rows, layout.columns, std::move(layout.addedRows));
}
