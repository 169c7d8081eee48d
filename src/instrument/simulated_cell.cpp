/*
 * Models the cell's capacitance as a function of the last potential loaded. It is a quadratic
 * base, scaled by a drift that grows with completed cycles, plus a Gaussian peak whose centre
 * depends on the sweep direction. setPotential keeps track of the direction and counts cycles.
 * Each sample adds noise from a seeded splitmix64 generator fed through Box-Muller.
 */
#include "instrument/simulated_cell.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBase = 12e-9;       // double layer at 0 V
constexpr double kSlope = 2e-9;       // per volt
constexpr double kCurvature = 1.5e-9; // per volt squared
constexpr double kPeakHeight = 5e-9;
constexpr double kPeakWidth = 0.05;  // volts
constexpr double kPeakRising = 0.42; // volts
constexpr double kPeakFalling = 0.36;
constexpr double kDriftPerCycle = 0.004; // relative growth of the base per cycle
constexpr int kDriftCycles = 100;        // the drift levels off after this many cycles

} // namespace

// Seed 0 is replaced by 1.
SimulatedCell::SimulatedCell(std::uint64_t seed) : state_(seed ? seed : 1) {}

void SimulatedCell::setPotential(double volts) {
    if (volts > potential_) {
        // A cycle is counted on the first rise after any fall. Equal potentials change nothing.
        // For example, 0 to 0.5 to -0.5 to 0.2 gives cycle 1.
        if (moved_ && !rising_)
            ++cycle_;
        rising_ = true;
        moved_ = true;
    } else if (volts < potential_) {
        rising_ = false;
        moved_ = true;
    }
    potential_ = volts;
}

double SimulatedCell::idealCapacitance() const {
    const double e = potential_;
    // The base grows 0.4% per cycle and stops growing after 100 cycles, at 1.4 times.
    const double drift = 1 + kDriftPerCycle * std::min(cycle_, kDriftCycles);
    // At cycle 0 this gives 12 nF at 0 V and 13.375 nF at 0.5 V.
    const double base = (kBase + kSlope * e + kCurvature * e * e) * drift;
    const double centre = rising_ ? kPeakRising : kPeakFalling;
    const double x = (e - centre) / kPeakWidth;
    // At the peak centre the full 5 nF is added. At 0.05 V away, exp(-0.5), about 0.61 of it, is
    // added.
    return std::max(0.0, base + kPeakHeight * std::exp(-0.5 * x * x));
}

double SimulatedCell::sampleCapacitance() {
    return std::max(0.0, idealCapacitance() + kNoiseSigma * gaussian());
}

double SimulatedCell::sampleOpenCircuit() {
    return std::abs(kNoiseSigma * gaussian());
}

double SimulatedCell::gaussian() {
    // splitmix64 and Box-Muller: the same numbers on every platform.
    auto next = [this] {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits plus half a step lie strictly between 0 and 1, so log(u1) stays finite.
        return (static_cast<double>(z >> 11) + 0.5) * 0x1.0p-53; // (0, 1)
    };
    const double u1 = next();
    const double u2 = next();
    // Each call advances the generator twice and uses only the cosine branch.
    return std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}
