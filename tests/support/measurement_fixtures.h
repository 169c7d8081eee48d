#pragma once

// Measurements and the setup of their files, as the tests and the
// benchmarks of the files, the journal and the data view build them.

#include "files/measurement_file.h"
#include "measurement/measurement_state.h"

#include <QString>
#include <QtGlobal>

// A sweep as a file's setup lines and the window's fields give it:
// potentials and the step in mV, the speed in mV/s, the capacitance unit's name.
struct SweepTexts {
    QString potMin;
    QString potMax;
    QString sweepSpeed;
    QString step;
    QString cycles;
    QString unit = QStringLiteral("nF");
};

// The setup lines of a file saved at 05.03.2024 14:02:11 on the default
// axes (0 .. 100 in the sweep's unit) without damping.
SetupTexts savedSetupTexts(const SweepTexts& sweep);

// The controls before a file is opened, set to `sweep`: its texts, and the
// values the window takes from them (volts, seconds), the scale in its unit.
LoadBase controlsShowing(const SweepTexts& sweep);

// A run laid out but not measured yet: `cycles` cycles from 0 to `potMax`
// in `step` (volts) at 100 mV/s.
MeasurementState newRun(int cycles, double potMax, double step);

// The same run ended by itself, every cell holding a smooth curve of
// 30 .. 50 nF that moves a little from cycle to cycle.
MeasurementState finishedRun(int cycles, double potMax, double step);

// A run of `lines` recorded points, one cycle of 10,001 points (0 .. 500 mV
// in 0.1 mV steps) after another.
MeasurementState runOfLines(qsizetype lines);
