#pragma once

#include "analysis/local_fit.h"

#include <optional>
#include <vector>

// Physical constants (SI): the elementary charge and Boltzmann's constant
// are exact by definition.
inline constexpr double kElementaryCharge = 1.602176634e-19;    // C
inline constexpr double kBoltzmann = 1.380649e-23;              // J/K
inline constexpr double kVacuumPermittivity = 8.8541878128e-12; // F/m
inline constexpr double kZeroCelsius = 273.15;                  // K
// The temperature taken when the experiment names none.
inline constexpr double kDefaultTemperatureC = 25;

// The fewest points the automatic window takes: max(10, 20 % of the branch).
int automaticWindowMinPoints(int branchPoints);

enum class CarrierType { None, N, P };

// The least-squares line of 1/C^2 against E over a window of the branch.
struct MottSchottkyFit {
    int first = 0; // the window: points first .. last of the branch's valid points
    int last = 0;
    double from = 0; // V: the window's potentials at its first and last point
    double to = 0;
    bool automatic = false;
    LineFit line;         // 1/C^2 (F^-2) = intercept + slope (F^-2 V^-1) * E (V)
    double intercept = 0; // E0, V: where the line meets the potential axis (NaN for slope 0)
    CarrierType type = CarrierType::None;
};

// The points of a Mott–Schottky plot: E and 1/C^2 for every point with a
// finite, positive capacitance.
struct MottSchottkyPoints {
    std::vector<double> potentials;
    std::vector<double> inverseSquare;
};
MottSchottkyPoints mottSchottkyPoints(const std::vector<double>& potentials,
                                      const std::vector<double>& capacitances);

// The fit over the points whose potentials lie between `from` and `to` (V,
// either order). None for fewer than three points in the window.
std::optional<MottSchottkyFit> fitMottSchottky(const MottSchottkyPoints& p, double from, double to);

// The contiguous window of at least automaticWindowMinPoints points with the
// highest R²; of windows with equal R², the wider. An O(n^2) scan over
// running sums. None when the branch holds too few points.
std::optional<MottSchottkyFit> fitMottSchottkyAutomatic(const MottSchottkyPoints& p);

// kT/e in volts at `temperatureC` (°C).
double thermalVoltage(double temperatureC);

// The flat-band potential (V): E0 - kT/e for n-type, E0 + kT/e for p-type;
// NaN without a carrier type.
double flatBandPotential(const MottSchottkyFit& fit, double temperatureC);

// The doping density in cm^-3: 2 / (e eps_r eps0 A^2 |slope|), with the
// area in cm^2 taken to m^2.
double dopingDensityPerCm3(double slope, double relativePermittivity, double areaCm2);
