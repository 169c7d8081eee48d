/*
 * Tests findPeaks on two Gaussian peaks over a sloping baseline, clean and with noise, for
 * position, height, width and charge. It also covers prominence limits, lines with no peak and a
 * reversed sweep. Gaussian gives each expected quantity in closed form from its center, height and
 * sigma.
 */
#include "analysis/peaks.h"
#include "synthetic_curves.h"

#include <gtest/gtest.h>

namespace {

struct Gaussian {
    double center;
    double height; // F
    double sigma;  // V
    // The area under a Gaussian is height·sigma·√(2π). For kLarge, 2e-6·0.03·2.5066 ≈ 1.504e-7
    // F·V, a charge in coulombs.
    double charge() const { return height * sigma * std::sqrt(2 * M_PI); }
    // FWHM = 2√(2 ln 2)·sigma ≈ 2.3548·sigma, which is about 70.6 mV for kLarge.
    double fwhm() const { return 2 * std::sqrt(2 * std::log(2.0)) * sigma; }
    double operator()(double e) const {
        const double u = (e - center) / sigma;
        return height * std::exp(-u * u / 2);
    }
};

// Two Gaussian peaks on a sloping baseline of 10 µF + 1 µF/V, 2 mV steps
// from -500 to +500 mV.
constexpr double kStep = 0.002;
// Both centers fall between samples of the 2 mV grid, hence the half-step tolerance on position.
const Gaussian kLarge{0.1033, 2e-6, 0.03};
const Gaussian kSmall{-0.2517, 0.8e-6, 0.025};

Curve twoPeaks() {
    // 501 samples in 2 mV steps span −0.5 to +0.5 V.
    return sampled(-0.5, kStep, 501,
                   [](double e) { return 10e-6 + 1e-6 * e + kLarge(e) + kSmall(e); });
}

} // namespace

TEST(Peaks, GaussiansOnASlopingBaselineGivePositionHeightWidthAndCharge) {
    struct Case {
        const char* name;
        Curve curve;
        double tolerance; // times the stated tolerances
    };
    for (const Case& k :
         {Case{"clean", twoPeaks(), 1}, Case{"noisy", withNoise(twoPeaks(), kNoise), 3}}) {
        const std::vector<Peak> peaks = findPeaks(k.curve.potentials, k.curve.capacitances);
        ASSERT_EQ(peaks.size(), 2u) << k.name;
        // The rising sweep meets −0.2517 V before +0.1033 V.
        const Gaussian* expected[] = {&kSmall, &kLarge}; // in the order of the branch
        for (size_t i = 0; i < 2; ++i) {
            const Gaussian& g = *expected[i];
            EXPECT_NEAR(peaks[i].potential, g.center, k.tolerance * kStep / 2) << k.name << i;
            EXPECT_NEAR(peaks[i].height, g.height, k.tolerance * 0.01 * g.height) << k.name << i;
            EXPECT_NEAR(peaks[i].charge, g.charge(), k.tolerance * 0.02 * g.charge())
                << k.name << i;
            EXPECT_NEAR(peaks[i].fwhm, g.fwhm(), k.tolerance * 0.02 * g.fwhm()) << k.name << i;
        }
    }
}

TEST(Peaks, OnlyPeaksOfTheProminenceAskedForCount) {
    const Curve c = twoPeaks();
    // The small peak stands 0.8 µF above its baseline in a range of ~2.9 µF.
    EXPECT_EQ(findPeaks(c.potentials, c.capacitances, 40).size(), 1u);
    EXPECT_EQ(findPeaks(c.potentials, c.capacitances, 90).size(), 0u);
    // A falling line and a flat line have none.
    const Curve line = sampled(0, 0.001, 100, [](double e) { return 1e-6 - 1e-6 * e; });
    EXPECT_TRUE(findPeaks(line.potentials, line.capacitances).empty());
    const Curve flat = sampled(0, 0.001, 100, [](double) { return 1e-6; });
    EXPECT_TRUE(findPeaks(flat.potentials, flat.capacitances).empty());
}

TEST(Peaks, TheChargeOfAFallingSweepIsPositiveToo) {
    Curve c = twoPeaks();
    // Reversing both arrays makes the sweep fall, so the large peak comes first, and its charge
    // must still come out positive.
    std::reverse(c.potentials.begin(), c.potentials.end());
    std::reverse(c.capacitances.begin(), c.capacitances.end());
    const std::vector<Peak> peaks = findPeaks(c.potentials, c.capacitances);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].charge, kLarge.charge(), 0.02 * kLarge.charge());
    EXPECT_NEAR(peaks[0].potential, kLarge.center, kStep / 2);
}
