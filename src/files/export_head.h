#pragma once

#include "analysis/branch_analysis.h"
#include "measurement/experiment_facts.h"
#include "measurement/measurement_state.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>

// What the CSV and JSON exports write besides the points: who wrote them,
// from which file, when the run started, the description, the experiment's
// facts and the sweep's potential limits (V) the program was laid out with.
struct ExportHead {
    QString program; // "Morvane 1.4.0"
    QString source;  // the measurement file's name; empty for data of no file
    QString start;   // exportStartTime of the run's start text
    QStringList description;
    ExperimentFacts facts;
    double potMin = 0; // V
    double potMax = 0; // V
    // What the JSON export's analysis is computed with: the settings, and
    // the smoothing the graph applies (its weight; 0 for none).
    AnalysisSettings analysis;
    double dampingFactor = 0;
};

// The potential limits (V) the sweep program is laid out with when the
// potential fields read `potMinText` and `potMaxText` (mV), as a run and a
// file's loading take them.
std::pair<double, double> sweepLimits(const QString& potMinText, const QString& potMaxText);

// The start time as ISO 8601 with the UTC offset of this computer's time
// zone ("2026-12-15T13:02:05+01:00"). The start is kept as the date and time
// shown to the operator, in the system's format; a text that reads as no
// date in that format nor in the usual others is given back as it stands,
// so that nothing the file held is lost.
QString exportStartTime(const QString& startText);
// The same for a time already known.
QString isoTimeWithOffset(const QDateTime& time);

// The shortest text that reads back as the same double, "." whatever the
// locale, an exponent where that is shorter ("-0.1", "1.5e-11").
void appendShortest(std::string& out, double value);

// How far the data reach, as the report says it without its label: "3 of
// 3 cycles, 6,002 points" or "1 of 3 cycles, stopped in cycle 1 at point
// 1,814"; empty while nothing is recorded.
QString recordedText(const MeasurementState& m);

// Whether the cycle in row `row` was measured to its end: every cycle
// before the last one held, and the last cycle of a run that ended by itself.
bool isCompleteCycle(const MeasurementState& m, int row);
