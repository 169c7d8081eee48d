#include "measurement/sweep_program.h"

#include "core/fixed_notation.h"
#include "core/nearest.h"
#include "core/number_reader.h"

#include <cmath>

bool applySweepSpeedText(MeasurementState& m, QStringView text) {
    const double v = readNumber(text);
    if (!(v > 0))
        return false;
    m.SweepSpeed = v / 1000;
    return true;
}

bool applyPotentialStepText(MeasurementState& m, QStringView text) {
    const double v = readNumber(text);
    if (!(v > 0))
        return false;
    m.PotentialStep = v / 1000;
    return true;
}

bool applyCycleCountText(MeasurementState& m, QStringView text) {
    const int n = readInteger(text);
    if (n <= 0)
        return false;
    m.CycleCount = n;
    return true;
}

bool updatePointPeriod(MeasurementState& m) {
    // Settings with a bad sweep speed leave it at 0 until one is typed; the
    // period is only known once both values are.
    if (!(m.SweepSpeed > 0) || !(m.PotentialStep > 0))
        return false;
    m.PointPeriod = m.PotentialStep / m.SweepSpeed;
    return true;
}

QString pointPeriodText(double pointPeriodSeconds) {
    return QStringLiteral("Measurement period: ") + fixedText(pointPeriodSeconds * 1000, 1) +
           QStringLiteral(" ms");
}

SweepProgramResult buildSweepProgram(MeasurementState& m, double potMin, double potMax) {
    if (!(m.PotentialStep > 0))
        return SweepProgramResult::NoStep;
    const long double step = m.PotentialStep;
    const long double quotient =
        std::fabs((static_cast<long double>(potMax) - static_cast<long double>(potMin)) / step);
    // Compared before the conversion so that a huge or non-finite range never
    // reaches an integer.
    if (!(quotient <= static_cast<long double>(kMaxPointsPerCycle / 2) + 0.5L))
        return SweepProgramResult::TooLarge;
    const int half = nearest(quotient);
    if (half > kMaxPointsPerCycle / 2)
        return SweepProgramResult::TooLarge;

    m.PointsPerCycle = 2 * half;
    m.SweepPotentials.assign(static_cast<size_t>(m.PointsPerCycle) + 1, 0.0);
    for (int i = 0; i <= half; ++i) {
        const double p = static_cast<double>(static_cast<long double>(potMin) + i * step);
        m.SweepPotentials[static_cast<size_t>(i)] = p;
        m.SweepPotentials[static_cast<size_t>(m.PointsPerCycle - i)] = p;
    }
    return SweepProgramResult::Built;
}

bool sizeCapacitanceTable(MeasurementState& m) {
    if (m.CycleCount < 0 || m.PointsPerCycle < 0)
        return false;
    const long long rows = static_cast<long long>(m.CycleCount) + 1;
    const long long columns = static_cast<long long>(m.PointsPerCycle) + 1;
    if (rows * columns > kMaxTableCells)
        return false;
    m.CapacitanceTable.resize(static_cast<size_t>(rows));
    for (auto& row : m.CapacitanceTable)
        row.resize(static_cast<size_t>(columns), 0.0);
    return true;
}
