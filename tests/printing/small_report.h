/*
 * Fills a measurement, its graph scale and a report source with one fixed short cycle, so the
 * printing tests render the same report every time. The source keeps pointers to the measurement
 * and scale passed in, so both must outlive it.
 */
#pragma once

#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"
#include "printing/report.h"

#include <QString>

// One short cycle (-100, 1000, -100 mV) and the texts of its report, as the
// printing tests print it to a file or to a queue.
inline void fillSmallReport(MeasurementState& m, GraphScale& scale, ReportSource& source,
                            const QString& documentFileName) {
    // The capacitance axis up to 1e-7 F is the 100 nF that capMax and capUnit state below, and
    // -0.1 to 1.0 V matches the -100 and 1000 mV texts.
    scale.capAxisMin = 0;
    scale.capAxisMax = 1e-7;
    scale.potAxisMin = -0.1;
    scale.potAxisMax = 1.0;
    scale.dampingFactor = 0;
    scale.dampingComplement = 1;
    m.pointsPerCycle = 2;
    m.sweepPotentials = {-0.1, 1.0, -0.1};
    m.capacitanceTable = {{0, 0, 0}, {20e-9, 80e-9, 30e-9}};
    m.cycleIndex = 1;
    m.pointIndex = 3;
    m.startTimeText = QStringLiteral("2024-03-01 09:30:00");
    source.measurement = &m;
    source.scale = &scale;
    source.caption = QStringLiteral("Morvane - cell4.cyc");
    source.documentFileName = documentFileName;
    source.description = {QStringLiteral("Platinum disc, 0.5 M H2SO4")};
    source.potMin = "-100";
    source.potMax = "1000";
    source.sweep = "50";
    source.potStep = "2";
    source.cycles = "1";
    source.damping = "0";
    source.dampingUnit = "%";
    source.capMin = "0";
    source.capMax = "100";
    source.capUnit = "nF";
}
