#pragma once

#include <cstdint>

// The display scale of the main graph: potential limits (V), axis limits
// (V, F), pixel scales, the capacitance display unit and the decimals every
// text uses, and the smoothing and pen state of the plot. Owned by the main
// window; all zero until the axes are first computed.
struct GraphScale {
    double potMin = 0;
    double potMax = 0;
    double potAxisMin = 0;
    double potAxisMax = 0;
    double potScale = 0; // pixels per volt
    double capAxisMin = 0;
    double capAxisMax = 0;
    double capScale = 0; // pixels per farad
    double capUnitFactor = 0;
    std::uint8_t capDecimals = 0;
    std::uint8_t potDecimals = 0;

    double dampingFactor = 0;
    double dampingComplement = 0;
    double smoothedValue = 0;
    bool penUp = false;
};
