#include "analysis/mott_schottky.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Running sums over the points of a branch: element k holds the sums over
// points 0 .. k - 1, so that a window's sums are two differences.
struct RunningSums {
    explicit RunningSums(size_t n)
        : x(n + 1, 0), y(n + 1, 0), xx(n + 1, 0), xy(n + 1, 0), yy(n + 1, 0),
          inverseCount(n + 1, 0) {}
    std::vector<double> x, y, xx, xy, yy;
    std::vector<double> inverseCount; // 1 / m
};

// The R² of the window of points a .. b - 1 (0 when x or y does not vary).
double r2Of(const RunningSums& s, size_t a, size_t b) {
    const double inv = s.inverseCount[b - a];
    const double x = s.x[b] - s.x[a];
    const double y = s.y[b] - s.y[a];
    const double sxx = (s.xx[b] - s.xx[a]) - x * x * inv;
    const double sxy = (s.xy[b] - s.xy[a]) - x * y * inv;
    const double syy = (s.yy[b] - s.yy[a]) - y * y * inv;
    const double den = sxx * syy;
    return den > 0 ? (sxy * sxy) / den : 0;
}

// How many first points one test takes together: the running sums at each
// last point, which the scan's time goes on reading, are read once for all.
constexpr size_t kRows = 4;

// How many last points the tests below take at a time: their blocks hold a
// multiple of it.
constexpr size_t kLanes = 4;

// Whether any window from first points a .. a + kRows - 1 to a last point in
// begin .. end - 1 (a multiple of kLanes of them, begin >= a + kRows - 1) may have
// an R² of at least `bound` (> 0). Products only, no division, which is
// what makes the test cheap; the arithmetic of r2Of otherwise, so that the
// one rounding of a product against a quotient is all that separates them.
bool mayReach(const RunningSums& s, size_t a, size_t begin, size_t end, double bound) {
    const double *x = s.x.data(), *y = s.y.data(), *xx = s.xx.data(), *xy = s.xy.data(),
                 *yy = s.yy.data(), *inverseCount = s.inverseCount.data();
#if defined(__SSE2__)
    // Two last points at a time.
    __m128d x0[kRows], y0[kRows], xx0[kRows], xy0[kRows], yy0[kRows];
    for (size_t r = 0; r < kRows; ++r) {
        x0[r] = _mm_set1_pd(x[a + r]);
        y0[r] = _mm_set1_pd(y[a + r]);
        xx0[r] = _mm_set1_pd(xx[a + r]);
        xy0[r] = _mm_set1_pd(xy[a + r]);
        yy0[r] = _mm_set1_pd(yy[a + r]);
    }
    const __m128d zero = _mm_setzero_pd();
    const __m128d limit = _mm_set1_pd(bound);
    __m128d any = zero;
    for (size_t b = begin + 1; b < end + 1; b += 2) {
        const __m128d xb = _mm_loadu_pd(x + b), yb = _mm_loadu_pd(y + b),
                      xxb = _mm_loadu_pd(xx + b), xyb = _mm_loadu_pd(xy + b),
                      yyb = _mm_loadu_pd(yy + b);
        for (size_t r = 0; r < kRows; ++r) {
            const __m128d inv = _mm_loadu_pd(inverseCount + (b - a - r));
            const __m128d dx = _mm_sub_pd(xb, x0[r]);
            const __m128d dy = _mm_sub_pd(yb, y0[r]);
            const __m128d sxx =
                _mm_sub_pd(_mm_sub_pd(xxb, xx0[r]), _mm_mul_pd(_mm_mul_pd(dx, dx), inv));
            const __m128d sxy =
                _mm_sub_pd(_mm_sub_pd(xyb, xy0[r]), _mm_mul_pd(_mm_mul_pd(dx, dy), inv));
            const __m128d syy =
                _mm_sub_pd(_mm_sub_pd(yyb, yy0[r]), _mm_mul_pd(_mm_mul_pd(dy, dy), inv));
            const __m128d den = _mm_mul_pd(sxx, syy);
            any = _mm_or_pd(any,
                            _mm_and_pd(_mm_cmpgt_pd(den, zero),
                                       _mm_cmpge_pd(_mm_mul_pd(sxy, sxy), _mm_mul_pd(limit, den))));
        }
    }
    return _mm_movemask_pd(any) != 0;
#else
    for (size_t r = a; r < a + kRows; ++r) {
        for (size_t b = begin + 1; b < end + 1; ++b) {
            const double inv = inverseCount[b - r];
            const double dx = x[b] - x[r];
            const double dy = y[b] - y[r];
            const double sxx = (xx[b] - xx[r]) - dx * dx * inv;
            const double sxy = (xy[b] - xy[r]) - dx * dy * inv;
            const double syy = (yy[b] - yy[r]) - dy * dy * inv;
            const double den = sxx * syy;
            if (den > 0 && sxy * sxy >= bound * den)
                return true;
        }
    }
    return false;
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same test four last points at a time, for processors that have the
// instructions (nearly all of today's); the arithmetic is the same, lane by
// lane, so the answer is too.
__attribute__((target("avx"))) bool mayReachWide(const RunningSums& s, size_t a, size_t begin,
                                                 size_t end, double bound) {
    const double *x = s.x.data(), *y = s.y.data(), *xx = s.xx.data(), *xy = s.xy.data(),
                 *yy = s.yy.data(), *inverseCount = s.inverseCount.data();
    __m256d x0[kRows], y0[kRows], xx0[kRows], xy0[kRows], yy0[kRows];
    for (size_t r = 0; r < kRows; ++r) {
        x0[r] = _mm256_set1_pd(x[a + r]);
        y0[r] = _mm256_set1_pd(y[a + r]);
        xx0[r] = _mm256_set1_pd(xx[a + r]);
        xy0[r] = _mm256_set1_pd(xy[a + r]);
        yy0[r] = _mm256_set1_pd(yy[a + r]);
    }
    const __m256d zero = _mm256_setzero_pd();
    const __m256d limit = _mm256_set1_pd(bound);
    __m256d any = zero;
    for (size_t b = begin + 1; b < end + 1; b += 4) {
        const __m256d xb = _mm256_loadu_pd(x + b), yb = _mm256_loadu_pd(y + b),
                      xxb = _mm256_loadu_pd(xx + b), xyb = _mm256_loadu_pd(xy + b),
                      yyb = _mm256_loadu_pd(yy + b);
        for (size_t r = 0; r < kRows; ++r) {
            const __m256d inv = _mm256_loadu_pd(inverseCount + (b - a - r));
            const __m256d dx = _mm256_sub_pd(xb, x0[r]);
            const __m256d dy = _mm256_sub_pd(yb, y0[r]);
            const __m256d sxx = _mm256_sub_pd(_mm256_sub_pd(xxb, xx0[r]),
                                              _mm256_mul_pd(_mm256_mul_pd(dx, dx), inv));
            const __m256d sxy = _mm256_sub_pd(_mm256_sub_pd(xyb, xy0[r]),
                                              _mm256_mul_pd(_mm256_mul_pd(dx, dy), inv));
            const __m256d syy = _mm256_sub_pd(_mm256_sub_pd(yyb, yy0[r]),
                                              _mm256_mul_pd(_mm256_mul_pd(dy, dy), inv));
            const __m256d den = _mm256_mul_pd(sxx, syy);
            any = _mm256_or_pd(any,
                               _mm256_and_pd(_mm256_cmp_pd(den, zero, _CMP_GT_OQ),
                                             _mm256_cmp_pd(_mm256_mul_pd(sxy, sxy),
                                                           _mm256_mul_pd(limit, den), _CMP_GE_OQ)));
        }
    }
    return _mm256_movemask_pd(any) != 0;
}

bool wide() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}
#endif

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
    RunningSums sums(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = (p.potentials[static_cast<size_t>(i)] - mx) / sx;
        const double y = (p.inverseSquare[static_cast<size_t>(i)] - my) / sy;
        const size_t k = static_cast<size_t>(i);
        sums.x[k + 1] = sums.x[k] + x;
        sums.y[k + 1] = sums.y[k] + y;
        sums.xx[k + 1] = sums.xx[k] + x * x;
        sums.xy[k + 1] = sums.xy[k] + x * y;
        sums.yy[k + 1] = sums.yy[k] + y * y;
    }
    for (int m = 1; m <= n; ++m)
        sums.inverseCount[static_cast<size_t>(m)] = 1.0 / m;
    // R² values this close count as equal: the rounding of the sums.
    constexpr double kEqualR2 = 1e-9;
    double bestR2 = -1;
    int bestFirst = -1;
    int bestLast = -1;
    // Every window in turn, first point by first point, keeps the best. Most
    // windows come nowhere near the best R² so far, and a test without
    // divisions over a block of them says so: its bound lies a little below
    // the exact comparison, so that the rounding of a product against a
    // quotient cannot hide a window that counts. The windows of a block
    // that may count are taken one by one, exactly as a scan of every window
    // takes them. Since the best R² can come down a little (a wider window
    // of nearly equal R²), a block is tested against the bound it needs when
    // its turn comes.
    auto take = [&](size_t a, size_t last) {
        const double v = r2Of(sums, a, last + 1);
        const int first = static_cast<int>(a);
        if (v > bestR2 + kEqualR2 ||
            (v >= bestR2 - kEqualR2 && static_cast<int>(last) - first > bestLast - bestFirst)) {
            bestR2 = v;
            bestFirst = first;
            bestLast = static_cast<int>(last);
        }
    };
    auto bound = [&] { return bestR2 - kEqualR2 - 1e-12; };
    const size_t count = static_cast<size_t>(n);
    const size_t minCount = static_cast<size_t>(minPoints);
    const size_t firsts = count - minCount + 1;
    constexpr size_t kBlock = 64; // last points; a multiple of kLanes
    auto test = [&](size_t a, size_t begin, size_t end, double b) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide())
            return mayReachWide(sums, a, begin, end, b);
#endif
        return mayReach(sums, a, begin, end, b);
    };
    struct Block {
        size_t begin, end;
        double bound; // what the test proved: no window reaches this
        bool may;
    };
    std::vector<Block> blocks;
    for (size_t group = 0; group < firsts; group += kRows) {
        if (group + kRows > firsts) {
            // The few last first points, too few for a pass of their own.
            for (size_t a = group; a < firsts; ++a)
                for (size_t last = a + minCount - 1; last < count; ++last)
                    take(a, last);
            break;
        }
        // Blocks of last points common to the group's first points; the
        // windows shorter than that go first, one by one.
        const size_t start = group + kRows - 1 + minCount - 1;
        blocks.clear();
        for (size_t begin = start; begin < count; begin += kBlock) {
            const size_t end = std::min(begin + kBlock, count);
            const size_t whole = begin + (end - begin) / kLanes * kLanes;
            const double b = bound();
            blocks.push_back({begin, whole, b, b <= 0 || test(group, begin, whole, b)});
            if (whole < end)
                blocks.push_back({whole, end, 0, true});
        }
        for (size_t a = group; a < group + kRows; ++a) {
            for (size_t last = a + minCount - 1; last < start; ++last)
                take(a, last);
            for (const Block& k : blocks) {
                if (!k.may && bound() >= k.bound)
                    continue;
                for (size_t last = k.begin; last < k.end; ++last)
                    take(a, last);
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
