/*
 * Turns a damping amount, given as a number or as text, into the weight of the previous smoothed
 * value. Percent is divided by 100, a time constant becomes exp(-T / tau), and the result is
 * clamped into 0..1.
 */
#include "graph/smoothing.h"

#include "core/number_reader.h"

#include <cmath>

double smoothingFactor(double a, int unitIndex, double pointPeriod) {
    switch (unitIndex) {
    case static_cast<int>(DampingUnit::Percent):
        a = a / 100;
        break;
    case static_cast<int>(DampingUnit::Milliseconds):
        // Milliseconds are scaled by 1000 against the period in seconds: 500 ms with a 0.1 s
        // period gives exp(-0.2), about 0.82.
        if (a > 0)
            a = std::exp(-1000 * pointPeriod / a);
        break;
    case static_cast<int>(DampingUnit::Seconds):
        if (a > 0)
            a = std::exp(-pointPeriod / a);
        break;
    default:
        break;
    }
    // The negated test sends NaN to 0 as well, since NaN fails every comparison.
    if (!(a >= 0))
        a = 0;
    if (a > 1)
        a = 1;
    return a;
}

double smoothingFactor(QStringView dampingText, int unitIndex, double pointPeriod) {
    return smoothingFactor(readNumber(dampingText), unitIndex, pointPeriod);
}
