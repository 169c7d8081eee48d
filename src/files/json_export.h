#pragma once

#include "files/export_head.h"
#include "measurement/measurement_state.h"

#include <QByteArray>

// The measurement as one JSON object for programs (UTF-8, version 1):
// "format": "morvane-measurement", "version", "program", "source" and
// "start" (null when none), "description" (an array of lines),
// "experiment" (the facts; numbers as numbers; null when not given or not a
// number in range), "sweep" (SI units) and "cycles": for each cycle holding
// recorded points {"cycle", "complete", "E_V": [...], "C_F": [...]}, and
// "analysis": for each branch holding points of each such cycle, analysed
// with head.analysis at head.dampingFactor, {"cycle", "branch", "minimum",
// "peaks", "mott_schottky"} (SI units; the facts' temperature, area and
// permittivity). Numbers
// are the shortest texts that read back as the same doubles; a value that
// is not finite, which JSON cannot hold, is null.
//
// Written by a writer of its own rather than QJsonDocument: a million points
// would otherwise be built as a tree of values first, several times the
// size of the text and slower to write.
QByteArray jsonExportBytes(const ExportHead& head, const MeasurementState& m);
