#pragma once

#include "graph/axis_scale.h"
#include "graph/graph_scale.h"

#include <QString>

// The axes as the main window scales them from its edits, for a plot area of
// the window's default size unless told other.
inline GraphScale scaledAxes(const QString& potMin, const QString& potMax, const QString& capMin,
                             const QString& capMax, int unit, int width = 502, int height = 441) {
    AxisControls c;
    c.potMin = potMin;
    c.potMax = potMax;
    c.currMin = capMin;
    c.currMax = capMax;
    c.unitIndex = unit;
    c.width = width;
    c.height = height;
    GraphScale s;
    scaleAxes(c, s);
    return s;
}
