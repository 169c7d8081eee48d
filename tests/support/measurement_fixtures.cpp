/*
 * Builds the saved setup texts, the control state and the measurement runs the tests start from,
 * all with fixed numbers. The sweep texts are in mV and mV/s; the runs sweep at 0.1 V/s from 0 to
 * potMax.
 */
#include "support/measurement_fixtures.h"

#include "graph/axis_scale.h"
#include "measurement/sweep_program.h"

#include <algorithm>
#include <cmath>
#include <iterator>

SetupTexts savedSetupTexts(const SweepTexts& sweep) {
    SetupTexts t;
    t[SetupKey::DateTime] = "05.03.2024 14:02:11";
    t[SetupKey::CMin] = "0";
    t[SetupKey::CMax] = "100";
    t[SetupKey::CUnits] = sweep.unit;
    t[SetupKey::Damping] = "0";
    t[SetupKey::DampingUnits] = "%";
    t[SetupKey::PMin] = sweep.potMin;
    t[SetupKey::PMax] = sweep.potMax;
    t[SetupKey::SweepSpeed] = sweep.sweepSpeed;
    t[SetupKey::PotentialStep] = sweep.step;
    t[SetupKey::Cycles] = sweep.cycles;
    return t;
}

LoadBase controlsShowing(const SweepTexts& sweep) {
    LoadBase b;
    b.sweepText = sweep.sweepSpeed;
    b.stepText = sweep.step;
    b.cyclesText = sweep.cycles;
    b.potMinText = sweep.potMin;
    b.potMaxText = sweep.potMax;
    // A unit name not in the list gives index -1 and factor 0.
    const auto unit = std::find(CapUnitNames.begin(), CapUnitNames.end(), sweep.unit);
    b.unitIndex = unit == CapUnitNames.end() ? -1 : int(std::distance(CapUnitNames.begin(), unit));
    b.scaleUnitFactor = b.unitIndex < 0 ? 0 : CapUnitFactors[size_t(b.unitIndex)];
    // Speed "100" and step "1" become 0.1 V/s and 0.001 V, so pointPeriod is 0.01 s.
    b.sweepSpeed = sweep.sweepSpeed.toDouble() / 1000;
    b.potentialStep = sweep.step.toDouble() / 1000;
    b.pointPeriod = b.potentialStep / b.sweepSpeed;
    b.cycleCount = sweep.cycles.toInt();
    return b;
}

MeasurementState newRun(int cycles, double potMax, double step) {
    MeasurementState m;
    m.potentialStep = step;
    m.sweepSpeed = 0.1;
    m.pointPeriod = step / 0.1;
    m.cycleCount = cycles;
    buildSweepProgram(m, 0.0, potMax);
    sizeCapacitanceTable(m);
    m.cycleIndex = 1;
    m.pointIndex = 0;
    return m;
}

MeasurementState finishedRun(int cycles, double potMax, double step) {
    MeasurementState m = newRun(cycles, potMax, step);
    // Row 0 keeps the values sizeCapacitanceTable gave it; the other rows hold about 40 nF, offset
    // by 1e-12 F per row so rows differ.
    for (size_t r = 1; r < m.capacitanceTable.size(); ++r)
        for (size_t k = 0; k < m.capacitanceTable[r].size(); ++k)
            m.capacitanceTable[r][k] =
                (40 + 10 * std::sin(double(k) * 1e-3) + 1e-3 * double(r)) * 1e-9;
    m.cycleIndex = cycles;
    m.pointIndex = m.pointsPerCycle;
    return m;
}

MeasurementState runOfLines(qsizetype lines) {
    // 25000 lines give 25000 / 10001 + 1 = 3 cycles, the last stopped at point 25000 % 10001 =
    // 4998.
    MeasurementState m = newRun(int(lines / 10001 + 1), 0.5, 0.0001);
    m.cycleIndex = m.cycleCount;
    m.pointIndex = int(lines % 10001);
    return m;
}
