#pragma once

#include "graph/graph_scale.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Capacitance display units, in the order of the unit drop-down list.
inline constexpr std::array<double, 5> CapUnitFactors{1e-12, 1e-9, 1e-6, 1e-3, 1.0};
inline constexpr std::array<const char*, 5> CapUnitNames{"pF", "nF", "uF", "mF", "F"};

// The unit of item `index`; none when the index is not an item.
std::optional<double> capUnitFactor(int index);

// The name of the unit whose factor is `factor` ("pF" for a scale never set).
QString capUnitName(double factor);

// Number of decimals for texts whose largest magnitude is m (in the unit
// shown) and whose span relative to that magnitude is r: follows the
// magnitude (3 for (1, 10], one less per decade above, one more per decade
// below, at most 6), then one more per decade the span is below a tenth,
// stopping at 5. Bounded for every input, NaN and infinity included.
std::uint8_t Decimals(double m, double r);

// What the axis controls of the parameter panel hold when the axes are
// scaled, and the plot area's size.
struct AxisControls {
    QString potMin, potMax;   // mV
    QString currMin, currMax; // vertical limits of the plain graph, display unit
    QString diffMin, diffMax; // vertical limits of the three difference graphs
    int unitIndex = 0;        // item of the unit list, -1 for none
    int graphType = 0;        // item of the graph type group, -1 for none
    int width = 0;
    int height = 0;
};

// The captions of the four axis labels. The two vertical ones are left as
// they were (unset here) when the potential limits are equal.
struct AxisLabels {
    QString potMin;                // below the left end
    QString potMax;                // below the right end
    std::optional<QString> capMax; // beside the top edge
    std::optional<QString> capMin; // beside the bottom edge
};

// Turns the axis controls into the display scale. Equal potential limits
// change nothing but the potential limits themselves; equal vertical limits
// fall back to 0 .. 1 F keeping the previous unit factor and scale. With no
// unit item selected the last unit taken stays (pF before any).
AxisLabels scaleAxes(const AxisControls& controls, GraphScale& scale);
