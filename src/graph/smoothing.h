#pragma once

#include <QStringView>

// Units of the smoothing strength, in the order of the damping unit list.
enum class DampingUnit { Percent = 0, Milliseconds = 1, Seconds = 2 };

// The weight of the previous smoothed value, 0..1, for a damping `amount`
// given in the unit of item `unitIndex` ("%": the weight in percent; "ms",
// "s": a time constant tau giving exp(-T / tau) for the point period T; a
// zero or negative time constant smooths nothing). Any other index takes
// the amount as it stands. NaN gives 0, values beyond 1 give 1.
double smoothingFactor(double amount, int unitIndex, double pointPeriodSeconds);
double smoothingFactor(QStringView dampingText, int unitIndex, double pointPeriodSeconds);

// One step of the first-order smoother: the previous output weighted by the
// factor, the new value by its complement (1 - factor).
inline double smoothStep(double previous, double value, double factor, double complement) {
    return previous * factor + value * complement;
}
