/*
 * Turns the panel's axis texts into the display scale and picks how many decimals each axis's
 * texts carry. scaleAxes reads the potential limits, given in mV, into volts and sets pixels per
 * volt. It then takes the plain or the difference graph's vertical limits, scales them by the
 * chosen unit and sets pixels per farad, calling Decimals once per axis. capUnitFactor and
 * capUnitName map between unit-list items, factors and names.
 */
#include "graph/axis_scale.h"

#include "core/number_reader.h"

#include <algorithm>
#include <cmath>

std::optional<double> capUnitFactor(int index) {
    if (index < 0 || index >= static_cast<int>(CapUnitFactors.size()))
        return std::nullopt;
    return CapUnitFactors[static_cast<size_t>(index)];
}

QString capUnitName(double factor) {
    for (size_t i = 0; i < CapUnitFactors.size(); ++i) {
        if (CapUnitFactors[i] == factor)
            return QString::fromLatin1(CapUnitNames[i]);
    }
    return QString::fromLatin1(CapUnitNames[0]);
}

std::uint8_t Decimals(double m, double r) {
    std::uint8_t d = 3;
    // Example: m = 250 gives 25 with d = 2, then 2.5 with d = 1.
    if (m > 10) {
        do {
            m = m / 10;
            --d;
        } while (m > 10 && d != 0);
    }
    // Written as !(m > 1) so that NaN also enters, leaving after one step with one more decimal.
    if (!(m > 1)) {
        do {
            m = m * 10;
            ++d;
        } while (m <= 1 && d < 6);
    }
    // Example from d = 3 and r = 0.004: r becomes 0.04 with d = 4, then 0.4 with d = 5.
    if (r < 0.1) {
        do {
            r = r * 10;
            ++d;
        } while (r < 0.1 && d < 5);
    }
    return d;
}

AxisLabels scaleAxes(const AxisControls& c, GraphScale& s) {
    AxisLabels labels;
    labels.potMin = c.potMin;
    labels.potMax = c.potMax;

    s.potMin = readNumber(c.potMin) * 0.001;
    s.potMax = readNumber(c.potMax) * 0.001;
    // Returning here avoids dividing by a zero span on the next lines.
    if (s.potMin == s.potMax)
        return labels;

    s.potAxisMin = s.potMin;
    s.potAxisMax = s.potMax;
    s.potScale = c.width / (s.potAxisMax - s.potAxisMin);
    {
        const double big = std::max(std::fabs(s.potAxisMin), std::fabs(s.potAxisMax));
        // The magnitude is passed in mV: limits -0.2 .. 0.6 V give m = 600, r = 1.33, so 1
        // decimal.
        s.potDecimals = Decimals(big * 1000, std::fabs(s.potAxisMax - s.potAxisMin) / big);
    }

    s.capAxisMin = 0;
    s.capAxisMax = 1;
    // Any type other than 0, including -1 for none, uses the difference limits.
    const bool plain = c.graphType == 0;
    const QString& lower = plain ? c.currMin : c.diffMin;
    const QString& upper = plain ? c.currMax : c.diffMax;
    labels.capMin = lower;
    labels.capMax = upper;
    const double g = readNumber(lower);
    const double h = readNumber(upper);
    if (g != h) {
        // No unit item selected: the unit taken last stays.
        if (const auto f = capUnitFactor(c.unitIndex))
            s.capUnitFactor = *f;
        // A factor of 0 means no unit has been taken yet.
        if (s.capUnitFactor == 0)
            s.capUnitFactor = CapUnitFactors[0];
        s.capAxisMin = g * s.capUnitFactor;
        s.capAxisMax = h * s.capUnitFactor;
        s.capScale = c.height / (s.capAxisMax - s.capAxisMin);
    } else if (s.capUnitFactor == 0) {
        // Equal limits keep the previous unit; before any there is pF, so
        // that capacitance texts never divide by zero.
        s.capUnitFactor = CapUnitFactors[0];
    }
    {
        const double big = std::max(std::fabs(s.capAxisMin), std::fabs(s.capAxisMax));
        // Dividing by the factor gives the magnitude in the unit shown.
        s.capDecimals =
            Decimals(big / s.capUnitFactor, std::fabs(s.capAxisMax - s.capAxisMin) / big);
    }
    return labels;
}
