#include "analysis/mott_schottky.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void complete(MottSchottkyFit& f, const MottSchottkyPoints& p) {
    f.from = p.potentials[static_cast<size_t>(f.first)];
    f.to = p.potentials[static_cast<size_t>(f.last)];
    if (f.line.slope > 0)
        f.type = CarrierType::N;
    else if (f.line.slope < 0)
        f.type = CarrierType::P;
    f.intercept = f.type == CarrierType::None ? std::numeric_limits<double>::quiet_NaN()
                                              : -f.line.intercept / f.line.slope;
}

} // namespace

int automaticWindowMinPoints(int branchPoints) {
    return std::max(10, static_cast<int>(std::ceil(0.2 * branchPoints)));
}

MottSchottkyPoints mottSchottkyPoints(const std::vector<double>& potentials,
                                      const std::vector<double>& capacitances) {
    MottSchottkyPoints p;
    const size_t n = std::min(potentials.size(), capacitances.size());
    p.potentials.reserve(n);
    p.inverseSquare.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double c = capacitances[i];
        const double y = 1 / (c * c);
        if (c > 0 && std::isfinite(y) && std::isfinite(potentials[i])) {
            p.potentials.push_back(potentials[i]);
            p.inverseSquare.push_back(y);
        }
    }
    return p;
}

std::optional<MottSchottkyFit> fitMottSchottky(const MottSchottkyPoints& p, double from,
                                               double to) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(p.potentials.size()); ++i) {
        const double e = p.potentials[static_cast<size_t>(i)];
        if (e >= lo && e <= hi) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0 || last - first + 1 < 3)
        return std::nullopt;
    const auto line = fitLine(p.potentials, p.inverseSquare, first, last);
    if (!line)
        return std::nullopt;
    MottSchottkyFit f;
    f.first = first;
    f.last = last;
    f.line = *line;
    complete(f, p);
    return f;
}

std::optional<MottSchottkyFit> fitMottSchottkyAutomatic(const MottSchottkyPoints& p) {
    const int n = static_cast<int>(p.potentials.size());
    const int minPoints = automaticWindowMinPoints(n);
    if (n < minPoints)
        return std::nullopt;
    // Running sums of values taken about their means and scaled to order 1,
    // so that a window's sums of squares keep their precision when
    // differenced.
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        mx += p.potentials[static_cast<size_t>(i)];
        my += p.inverseSquare[static_cast<size_t>(i)];
    }
    mx /= n;
    my /= n;
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx = std::max(sx, std::fabs(p.potentials[static_cast<size_t>(i)] - mx));
        sy = std::max(sy, std::fabs(p.inverseSquare[static_cast<size_t>(i)] - my));
    }
    if (!(sx > 0))
        return std::nullopt;
    if (!(sy > 0))
        sy = 1;
    std::vector<double> cx(static_cast<size_t>(n) + 1, 0), cy(cx), cxx(cx), cxy(cx), cyy(cx);
    for (int i = 0; i < n; ++i) {
        const double x = (p.potentials[static_cast<size_t>(i)] - mx) / sx;
        const double y = (p.inverseSquare[static_cast<size_t>(i)] - my) / sy;
        const size_t k = static_cast<size_t>(i);
        cx[k + 1] = cx[k] + x;
        cy[k + 1] = cy[k] + y;
        cxx[k + 1] = cxx[k] + x * x;
        cxy[k + 1] = cxy[k] + x * y;
        cyy[k + 1] = cyy[k] + y * y;
    }
    std::vector<double> inverseCount(static_cast<size_t>(n) + 1, 0);
    for (int m = 1; m <= n; ++m)
        inverseCount[static_cast<size_t>(m)] = 1.0 / m;
    // R² values this close count as equal: the rounding of the sums.
    constexpr double kEqualR2 = 1e-9;
    double bestR2 = -1;
    int bestFirst = -1;
    int bestLast = -1;
    // The R² of every window from one first point, in a loop without
    // branches the compiler can vectorise, then the best of them.
    std::vector<double> r2(static_cast<size_t>(n), 0);
    for (int first = 0; first + minPoints <= n; ++first) {
        const size_t a = static_cast<size_t>(first);
        const double x0 = cx[a], y0 = cy[a], xx0 = cxx[a], xy0 = cxy[a], yy0 = cyy[a];
        const size_t lastBegin = a + static_cast<size_t>(minPoints) - 1;
        for (size_t last = lastBegin; last < static_cast<size_t>(n); ++last) {
            const size_t b = last + 1;
            const double inv = inverseCount[b - a];
            const double x = cx[b] - x0;
            const double y = cy[b] - y0;
            const double sxx = (cxx[b] - xx0) - x * x * inv;
            const double sxy = (cxy[b] - xy0) - x * y * inv;
            const double syy = (cyy[b] - yy0) - y * y * inv;
            const double den = sxx * syy;
            r2[last] = den > 0 ? (sxy * sxy) / den : 0;
        }
        for (size_t last = lastBegin; last < static_cast<size_t>(n); ++last) {
            const double v = r2[last];
            if (v > bestR2 + kEqualR2 ||
                (v >= bestR2 - kEqualR2 && static_cast<int>(last) - first > bestLast - bestFirst)) {
                bestR2 = v;
                bestFirst = first;
                bestLast = static_cast<int>(last);
            }
        }
    }
    const auto line = fitLine(p.potentials, p.inverseSquare, bestFirst, bestLast);
    if (!line)
        return std::nullopt;
    MottSchottkyFit f;
    f.first = bestFirst;
    f.last = bestLast;
    f.automatic = true;
    f.line = *line;
    complete(f, p);
    return f;
}

double thermalVoltage(double temperatureC) {
    return kBoltzmann * (temperatureC + kZeroCelsius) / kElementaryCharge;
}

double flatBandPotential(const MottSchottkyFit& fit, double temperatureC) {
    switch (fit.type) {
    case CarrierType::N:
        return fit.intercept - thermalVoltage(temperatureC);
    case CarrierType::P:
        return fit.intercept + thermalVoltage(temperatureC);
    case CarrierType::None:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double dopingDensityPerCm3(double slope, double relativePermittivity, double areaCm2) {
    const double areaM2 = areaCm2 * 1e-4;
    const double perM3 = 2 / (kElementaryCharge * relativePermittivity * kVacuumPermittivity *
                              areaM2 * areaM2 * std::fabs(slope));
    return perM3 * 1e-6;
}
