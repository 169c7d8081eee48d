#include "analysis/mott_schottky.h"
#include "synthetic_curves.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPermittivity = 10;
constexpr double kDoping = 1e17; // cm^-3
constexpr double kAreaCm2 = 1;
constexpr double kTemperatureC = 25;

double slopeFor(double dopingPerCm3) {
    const double area = kAreaCm2 * 1e-4;
    return 2 / (kElementaryCharge * kPermittivity * kVacuumPermittivity * area * area *
                dopingPerCm3 * 1e6);
}

// The depletion capacitance of an electrode with flat-band potential `efb`:
// 1/C^2 = slope (E - efb -+ kT/e), linear over 600 mV on the depleted side
// of the flat-band potential, and held at its value there (accumulation)
// over the 200 mV on the other, in 2 mV steps.
Curve mottSchottky(double efb, bool nType) {
    const double kt = thermalVoltage(kTemperatureC);
    const double slope = nType ? slopeFor(kDoping) : -slopeFor(kDoping);
    const double e0 = nType ? efb + kt : efb - kt;
    const double edge = nType ? e0 + 0.05 : e0 - 0.05; // where the depletion begins
    const double first = nType ? edge - 0.2 : edge - 0.6;
    return sampled(first, 0.002, 401, [=](double e) {
        const double depleted = nType ? std::max(e, edge) : std::min(e, edge);
        return 1 / std::sqrt(slope * (depleted - e0));
    });
}

} // namespace

TEST(MottSchottky, TheCheckVectorsHold) {
    EXPECT_NEAR(slopeFor(kDoping), 1.4098e14, 0.0001e14);
    EXPECT_NEAR(dopingDensityPerCm3(1.4098e14, 10, 1), 1e17, 0.0001e17);
    EXPECT_NEAR(dopingDensityPerCm3(-1.4098e14 / 4, 10, 2), 1e17, 0.0001e17);
    EXPECT_NEAR(thermalVoltage(25), 0.0256926, 1e-7);
    EXPECT_EQ(automaticWindowMinPoints(20), 10);
    EXPECT_EQ(automaticWindowMinPoints(401), 81);
}

TEST(MottSchottky, TheAutomaticWindowGivesFlatBandPotentialDopingAndType) {
    struct Case {
        const char* name;
        bool nType;
        double noise;
        double tolerance; // times the stated tolerances
    };
    for (const Case k : {Case{"n", true, 0, 1}, Case{"p", false, 0, 1},
                         Case{"n noisy", true, kNoise, 3}, Case{"p noisy", false, kNoise, 3}}) {
        const double efb = -0.4321;
        Curve c = mottSchottky(efb, k.nType);
        if (k.noise > 0)
            c = withNoise(c, k.noise);
        const auto fit = fitMottSchottkyAutomatic(mottSchottkyPoints(c.potentials, c.capacitances));
        ASSERT_TRUE(fit) << k.name;
        EXPECT_TRUE(fit->automatic);
        EXPECT_EQ(fit->type, k.nType ? CarrierType::N : CarrierType::P) << k.name;
        EXPECT_NEAR(flatBandPotential(*fit, kTemperatureC), efb, k.tolerance * 0.0005) << k.name;
        EXPECT_NEAR(dopingDensityPerCm3(fit->line.slope, kPermittivity, kAreaCm2), kDoping,
                    k.tolerance * 0.005 * kDoping)
            << k.name;
        // The window lies on the depleted side only.
        const double kt = thermalVoltage(kTemperatureC);
        const double edge = k.nType ? efb + kt + 0.05 : efb - kt - 0.05;
        const double lowest = k.nType ? edge - 0.0021 : c.potentials.front();
        const double highest = k.nType ? c.potentials.back() : edge + 0.0021;
        EXPECT_GE(std::min(fit->from, fit->to), lowest) << k.name;
        EXPECT_LE(std::max(fit->from, fit->to), highest) << k.name;
        if (k.noise == 0) {
            EXPECT_EQ(fit->line.points, 301) << k.name; // the whole straight part, the widest
        }
    }
}

TEST(MottSchottky, ATypedWindowFitsThePointsBetweenItsLimits) {
    const double efb = 0.2;
    const Curve c = mottSchottky(efb, true);
    const MottSchottkyPoints p = mottSchottkyPoints(c.potentials, c.capacitances);
    // Limits in either order; 0.4 .. 0.5 V holds 50 points (from 401.7 mV).
    for (const auto& [from, to] : {std::pair{0.4, 0.5}, std::pair{0.5, 0.4}}) {
        const auto fit = fitMottSchottky(p, from, to);
        ASSERT_TRUE(fit);
        EXPECT_FALSE(fit->automatic);
        EXPECT_EQ(fit->line.points, 50);
        EXPECT_NEAR(fit->line.r2, 1, 1e-12);
        EXPECT_NEAR(flatBandPotential(*fit, kTemperatureC), efb, 1e-6);
    }
    EXPECT_FALSE(fitMottSchottky(p, 5, 6));       // no point inside
    EXPECT_FALSE(fitMottSchottky(p, 0.4, 0.403)); // two points
    // A point without a positive capacitance has no place on the plot.
    EXPECT_EQ(mottSchottkyPoints({0, 1, 2}, {1e-6, 0, -1e-6}).potentials.size(), 1u);
    EXPECT_FALSE(fitMottSchottkyAutomatic(mottSchottkyPoints({0, 1}, {1e-6, 2e-6})));
}
