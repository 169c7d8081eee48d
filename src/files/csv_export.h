#pragma once

#include "files/export_head.h"
#include "measurement/measurement_state.h"

#include <QByteArray>

// The column head of the CSV export.
inline constexpr char kCsvColumnHead[] = "cycle,branch,point,t / s,E / V,C / F";

// The measurement as CSV for scripts and spreadsheets (RFC 4180, UTF-8
// without a byte-order mark, CR LF). The column head comes first, so that
// readers that take their names from the first line find them there; then
// the facts, each on a line "# name: value" that readers told to skip "#"
// lines pass over: program, source file, start, the description (a line
// each), the sweep in SI units and the experiment's facts given. Then one
// row per recorded point: cycle, "forward" (from the start potential to the
// turning potential) or "reverse", the point's index within its cycle, its
// time from the cycle's start (s), the potential (V) and the capacitance (F),
// every number the shortest text that reads back as the same double.
QByteArray csvExportBytes(const ExportHead& head, const MeasurementState& m);
