#pragma once

// Curves whose analysis is known in closed form, and the noise the tests add.

#include <cmath>
#include <functional>
#include <random>
#include <vector>

struct Curve {
    std::vector<double> potentials;
    std::vector<double> capacitances;
};

// `points` potentials from `first` in steps of `step` (V), f(E) at each.
inline Curve sampled(double first, double step, int points,
                     const std::function<double(double)>& f) {
    Curve c;
    for (int i = 0; i < points; ++i) {
        const double e = first + step * i;
        c.potentials.push_back(e);
        c.capacitances.push_back(f(e));
    }
    return c;
}

// Each capacitance multiplied by (1 + relative * a standard normal draw),
// the same draws every time.
inline Curve withNoise(Curve c, double relative) {
    std::mt19937 random(20261215);
    std::normal_distribution<double> normal;
    for (double& v : c.capacitances)
        v *= 1 + relative * normal(random);
    return c;
}

inline constexpr double kNoise = 0.001; // 0.1 %
