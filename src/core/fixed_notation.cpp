#include "core/fixed_notation.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

using u128 = unsigned __int128;

// When |value| * 10^decimals lies exactly halfway between two integers, returns
// the integer above it (the magnitude rounded away from zero); else 0.
u128 awayFromZeroOnExactHalf(double value, int decimals) {
    if (decimals > 18)
        return 0;
    int exp = 0;
    const double frac = std::frexp(std::fabs(value), &exp); // |value| = frac * 2^exp
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    const int shift = 53 - exp; // |value| = mantissa / 2^shift
    if (shift <= 0 || shift >= 128)
        return 0; // an integer, or too small for a half at this many decimals
    std::uint64_t pow10 = 1;
    for (int i = 0; i < decimals; ++i)
        pow10 *= 10;
    const u128 twice = static_cast<u128>(mantissa) * (static_cast<u128>(pow10) * 2);
    const u128 mask = (static_cast<u128>(1) << shift) - 1;
    if ((twice & mask) != 0)
        return 0;
    const u128 odd = twice >> shift;
    if ((odd & 1) == 0)
        return 0;
    return odd / 2 + 1;
}

void appendScaledInteger(std::string& out, bool negative, u128 units, int decimals) {
    std::string digits;
    while (units > 0) {
        digits.push_back(static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    }
    while (static_cast<int>(digits.size()) <= decimals)
        digits.push_back('0');
    if (negative)
        out.push_back('-');
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        out.push_back(digits[static_cast<size_t>(i)]);
        if (i == decimals && decimals > 0)
            out.push_back('.');
    }
}

// Most numbers the program writes are small and far from a half: their
// rounding is decided exactly from the double product, whose error (below
// 2^-21 for products under 2^32) cannot move them across the half. Returns
// false when the exact path must decide.
bool appendFixedFast(std::string& out, double value, int decimals) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals > 9)
        return false;
    const double y = std::fabs(value) * kPow10[decimals];
    if (!(y < 4e9))
        return false;
    const auto whole = static_cast<std::uint64_t>(y);
    const double fraction = y - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= 1e-6)
        return false;
    const std::uint64_t units = whole + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    int n = 0;
    std::uint64_t u = units;
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    while (n <= decimals)
        digits[n++] = '0';
    char text[32];
    int length = 0;
    if (std::signbit(value) && units != 0)
        text[length++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        text[length++] = digits[i];
        if (i == decimals && decimals > 0)
            text[length++] = '.';
    }
    out.append(text, static_cast<size_t>(length));
    return true;
}

} // namespace

void appendFixed(std::string& out, double value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    if (appendFixedFast(out, value, decimals))
        return;
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    if (const u128 away = awayFromZeroOnExactHalf(value, decimals); away != 0) {
        appendScaledInteger(out, std::signbit(value), away, decimals);
        return;
    }
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const char* begin = buf;
    if (*begin == '-') {
        bool allZero = true;
        for (const char* p = begin + 1; p < res.ptr && allZero; ++p)
            allZero = *p == '0' || *p == '.';
        if (allZero)
            ++begin;
    }
    out.append(begin, static_cast<size_t>(res.ptr - begin));
}

std::string fixedString(double value, int decimals) {
    std::string s;
    appendFixed(s, value, decimals);
    return s;
}

QString fixedText(double value, int decimals) {
    return QString::fromLatin1(fixedString(value, decimals));
}
