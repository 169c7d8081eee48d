#pragma once

#include "analysis/branches.h"
#include "analysis/capacitance_minimum.h"
#include "analysis/mott_schottky.h"
#include "analysis/peaks.h"

#include <optional>
#include <vector>

// What the analysis is asked to do; the defaults unless the operator sets
// otherwise.
struct AnalysisSettings {
    int halfWidth = kDefaultHalfWidth;                    // W, steps
    double prominencePercent = kDefaultProminencePercent; // P, % of the branch's range
    bool automaticWindow = true;                          // the Mott–Schottky window
    double windowFrom = 0;                                // V, when not automatic
    double windowTo = 0;
    bool raw = false; // the raw points instead of the smoothed ones

    bool operator==(const AnalysisSettings&) const = default;
};

// The fewest points a branch must hold to be analysed.
inline constexpr int kMinAnalysedPoints = 10;

// Everything the analysis finds on one branch.
struct BranchAnalysis {
    bool analysed = false; // false: too few points
    std::optional<CapacitanceMinimum> minimum;
    std::vector<Peak> peaks;
    MottSchottkyPoints mottSchottky;
    std::optional<MottSchottkyFit> fit;
};

BranchAnalysis analyseBranch(const Branch& branch, const AnalysisSettings& settings);
