// The analyses of one branch of 10,000 points, as the analysis window runs
// them on every refresh: a curve with a minimum, two peaks and a straight
// Mott–Schottky stretch, with 0.1 % noise. The automatic window alone is
// the O(n^2) part; everything else is linear or close to it.
#include "analysis/branch_analysis.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

Branch noisyBranch(int points) {
    Branch b;
    std::mt19937 random(7);
    std::normal_distribution<double> normal;
    for (int i = 0; i < points; ++i) {
        const double e = -0.5 + 1.0 * i / (points - 1);
        auto gauss = [e](double c, double s) { return std::exp(-(e - c) * (e - c) / (2 * s * s)); };
        // A depletion stretch above 0 V, a minimum near -0.1 V and two peaks.
        const double c = (e > 0 ? 1 / std::sqrt(1e12 * (e + 0.05)) : 4.47e-6 + 5e-6 * e * e) +
                         1e-6 * gauss(-0.3, 0.02) + 0.5e-6 * gauss(0.3, 0.03);
        b.potentials.push_back(e);
        b.capacitances.push_back(c * (1 + 0.001 * normal(random)));
    }
    return b;
}

void BM_AllAnalysesOfOneBranch(benchmark::State& state) {
    const Branch b = noisyBranch(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(analyseBranch(b, AnalysisSettings{}));
}
BENCHMARK(BM_AllAnalysesOfOneBranch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AllAnalysesWithATypedWindow(benchmark::State& state) {
    const Branch b = noisyBranch(static_cast<int>(state.range(0)));
    AnalysisSettings s;
    s.automaticWindow = false;
    s.windowFrom = 0.1;
    s.windowTo = 0.4;
    for (auto _ : state)
        benchmark::DoNotOptimize(analyseBranch(b, s));
}
BENCHMARK(BM_AllAnalysesWithATypedWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AutomaticMottSchottkyWindow(benchmark::State& state) {
    const Branch b = noisyBranch(static_cast<int>(state.range(0)));
    const MottSchottkyPoints p = mottSchottkyPoints(b.potentials, b.capacitances);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitMottSchottkyAutomatic(p));
}
BENCHMARK(BM_AutomaticMottSchottkyWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PeaksOfOneBranch(benchmark::State& state) {
    const Branch b = noisyBranch(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(findPeaks(b.potentials, b.capacitances));
}
BENCHMARK(BM_PeaksOfOneBranch)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
