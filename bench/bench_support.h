#pragma once

// What several benchmarks share: a large measurement to draw, print or save,
// and a main that runs the benchmarks with a headless QApplication.

#include "measurement/measurement_state.h"
#include "measurement/sweep_program.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

// `cycles` full cycles from -100 to 1000 mV in `pointsPerCycle` steps: a
// smooth curve with noise of about half a pixel of the default 0 .. 100 nF
// axis on a 441-pixel plot, every point recorded.
inline MeasurementState noisyMeasurement(int cycles, int pointsPerCycle) {
    MeasurementState m;
    m.PotentialStep = 1.1 / (pointsPerCycle / 2);
    buildSweepProgram(m, -0.1, 1.0);
    m.CycleCount = cycles;
    sizeCapacitanceTable(m);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 0.5 * 100e-9 / 441);
    for (int c = 1; c <= cycles; ++c)
        for (int k = 0; k <= m.PointsPerCycle; ++k)
            m.CapacitanceTable[size_t(c)][size_t(k)] =
                50e-9 + 30e-9 * std::sin(6.28 * k / m.PointsPerCycle) + 0.01e-9 * c + noise(rng);
    m.CycleIndex = cycles;
    m.PointIndex = m.PointsPerCycle + 1; // every point of the last cycle too
    return m;
}

inline int runQtBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
