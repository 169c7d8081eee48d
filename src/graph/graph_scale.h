#pragma once

#include <cstdint>

// The display scale of the main graph: potential limits (V), axis limits
// (V, F), pixel scales, the capacitance display unit and the decimals every
// text uses, and the smoothing and pen state of the plot. Owned by the main
// window; all zero until the axes are first computed.
struct GraphScale {
    double PotMin = 0;
    double PotMax = 0;
    double PotAxisMin = 0;
    double PotAxisMax = 0;
    double PotScale = 0; // pixels per volt
    double CapAxisMin = 0;
    double CapAxisMax = 0;
    double CapScale = 0; // pixels per farad
    double CapUnitFactor = 0;
    std::uint8_t CapDecimals = 0;
    std::uint8_t PotDecimals = 0;

    double DampingFactor = 0;
    double DampingComplement = 0;
    double SmoothedValue = 0;
    bool PenUp = false;
};
