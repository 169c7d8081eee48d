/*
 * Runs the whole analysis of one branch: minimum, peaks and Mott–Schottky points, then a line
 * fitted over either the automatic window or the settings' fixed one.
 */
#include "analysis/branch_analysis.h"

BranchAnalysis analyseBranch(const Branch& branch, const AnalysisSettings& s) {
    BranchAnalysis a;
    if (branch.size() < kMinAnalysedPoints)
        return a;
    a.analysed = true;
    a.minimum = findMinimum(branch.potentials, branch.capacitances, s.halfWidth);
    a.peaks = findPeaks(branch.potentials, branch.capacitances, s.prominencePercent, s.halfWidth);
    a.mottSchottky = mottSchottkyPoints(branch.potentials, branch.capacitances);
    a.fit = s.automaticWindow ? fitMottSchottkyAutomatic(a.mottSchottky)
                              : fitMottSchottky(a.mottSchottky, s.windowFrom, s.windowTo);
    return a;
}
