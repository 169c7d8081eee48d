#pragma once

#include "graph/graph_scale.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QString>

// The columns the data view shows, in their order.
struct DataViewColumns {
    bool pointNumber = true;
    bool cycleNumber = true;
    bool time = true;
    bool potential = true;
    bool capacitance = true;
};

// "Point\tCycle\tTime [s]\tE [V]\tC [pF]" for all columns; each column but
// the capacitance is followed by a TAB.
QString dataViewHeader(const DataViewColumns& columns, const QString& unitText);

// One line per recorded point, joined by "\n": the running point number in a
// field of 5, the cycle, the nominal time (s, 3 decimals), the potential (V,
// 3 decimals) and the capacitance smoothed as the graph smooths it, in the
// display unit with CapDecimals + 1 decimals, never fewer than resolve 1 pF
// (fileCapacitanceDecimals: the table is also the view's file);
// TAB-separated. "No data" when nothing is recorded.
QString dataViewTable(const DataViewColumns& columns, const MeasurementState& m,
                      const GraphScale& scale, double unitFactor);

// The text file of the view: the header line, then the table's lines, each
// ending with CR LF.
QByteArray dataViewFileBytes(const QString& header, const QString& table);
