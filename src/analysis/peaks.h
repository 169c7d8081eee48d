#pragma once

#include "analysis/capacitance_minimum.h"

#include <vector>

// The smallest height above its baseline a peak must have, in percent of the
// branch's range, unless set otherwise.
inline constexpr double kDefaultProminencePercent = 5;

// A peak standing above the straight baseline drawn between the branch's
// minima on either side of it: the line that touches the curve on both
// sides without cutting it, within the peak's reach (up to a higher point,
// a climb towards a neighbouring peak of more than the prominence, or the
// end of the branch).
struct Peak {
    double potential = 0; // V, parabola-refined like the minimum
    double height = 0;    // F above the baseline
    // Full width at half height (V), interpolated between points; NaN when
    // the curve does not fall to half height on both sides before its bases.
    double fwhm = 0;
    double charge = 0; // C: the integral of (C - baseline) over |dE| between the bases
    int index = 0;     // of the highest point
    int leftBase = 0;
    int rightBase = 0;
};

// The peaks of (potentials, capacitances) in the order of the branch whose
// height above the baseline is at least `prominencePercent` % of the
// branch's range (highest less lowest value).
std::vector<Peak> findPeaks(const std::vector<double>& potentials,
                            const std::vector<double>& capacitances,
                            double prominencePercent = kDefaultProminencePercent,
                            int halfWidth = kDefaultHalfWidth);
