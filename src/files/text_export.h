#pragma once

#include "files/measurement_file.h"

#include <QByteArray>
#include <QStringList>

// The tab-separated text report: the product name, the description, the
// parameter lines, the column head, the unit line, then one row per recorded
// point: the potential in mV (1 decimal in complete cycles, 2 in the last)
// and the capacitance in the display unit with `capDecimals` + 2 decimals,
// never fewer than resolve 1 pF (fileCapacitanceDecimals).
// Every line ends with CR LF; texts are UTF-8.
QByteArray textExportBytes(const SetupTexts& setup, const QStringList& description,
                           const MeasurementState& m, double unitFactor, int capDecimals);
