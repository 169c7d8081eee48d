#pragma once

#include <cstdint>

// The electrochemical cell of the simulated bench. Its capacitance follows
// the potential the converter holds: a double-layer base of 12 to 16 nF over
// the usual sweep, an adsorption peak that sits higher on the rising half of
// a sweep than on the falling half, a slow drift from cycle to cycle, and
// small noise from a seeded generator (the same seed gives the same run).
class SimulatedCell {
public:
    explicit SimulatedCell(std::uint64_t seed = 1);

    // A converter loaded a new potential (volts). A fall after a rise marks
    // the falling half; a rise after a fall starts the next cycle.
    void setPotential(double volts);
    double potential() const { return potential_; }
    bool rising() const { return rising_; }
    int cycle() const { return cycle_; }

    // The capacitance without noise, in farads, at the present state.
    double idealCapacitance() const;
    // One sample as a meter sees it: ideal plus noise.
    double sampleCapacitance();
    // What a meter with its electrodes off sees: a few picofarads of noise.
    double sampleOpenCircuit();

    static constexpr double kNoiseSigma = 5e-12; // farads

private:
    double gaussian();

    std::uint64_t state_;
    double potential_ = 0;
    bool rising_ = true;
    bool moved_ = false;
    int cycle_ = 0;
};
