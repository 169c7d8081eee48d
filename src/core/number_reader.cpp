#include "core/number_reader.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The value of a malformed text: all digits before the first bad character.
double digitsBefore(QStringView text, qsizetype bad) {
    double v = 0;
    for (qsizetype i = 0; i < bad; ++i) {
        if (isDigit(text[i]))
            v = v * 10 + (text[i].unicode() - u'0');
    }
    return v > DBL_MAX ? DBL_MAX : v;
}

struct IntegerScan {
    long long value = 0; // magnitude, saturated
    bool negative = false;
    bool wellFormed = false;
    bool overflow = false;
};

IntegerScan scanInteger(QStringView text) {
    IntegerScan r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        r.negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    const qsizetype first = i;
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; i < n; ++i) {
        const int d =
            base == 16 ? hexValue(text[i]) : (isDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (d < 0)
            break;
        r.value = r.value * base + d;
        if (r.value > limit) {
            r.value = limit;
            r.overflow = true;
        }
    }
    // Blanks and a sign alone read as 0 and are not malformed; a bare hex prefix is.
    r.wellFormed = i == n && (i > first || base == 10);
    return r;
}

int clampToInt(long long magnitude, bool negative) {
    const long long v = negative ? -magnitude : magnitude;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

double readNumber(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return 0; // empty, blanks, or a sign alone
    const qsizetype mantissaStart = i;
    qsizetype digits = 0;
    qsizetype fractionDigits = 0;
    std::uint64_t mantissa = 0; // exact while digits <= 19
    while (i < n && isDigit(text[i])) {
        mantissa = mantissa * 10 + (text[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            mantissa = mantissa * 10 + (text[i].unicode() - u'0');
            ++i;
            ++digits;
            ++fractionDigits;
        }
    }
    if (digits == 0)
        return digitsBefore(text, i);
    qsizetype mantissaEnd = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            i = -1; // an exponent needs a digit
    }
    if (i != n)
        return digitsBefore(text, mantissaEnd); // the exponent's digits never count

    // A short decimal without exponent: the digits and the power of ten are
    // both exact doubles, so one division rounds correctly.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissaEnd == n && digits <= 15) {
        const double v = static_cast<double>(mantissa) / kPow10[fractionDigits];
        return negative ? -v : v;
    }

    std::string ascii;
    ascii.reserve(static_cast<size_t>(n - mantissaStart));
    for (qsizetype k = mantissaStart; k < n; ++k)
        ascii.push_back(static_cast<char>(text[k].unicode()));
    double v = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched: tell overflow from underflow by the exponent sign.
        const auto epos = ascii.find_first_of("eE");
        const bool negExp =
            epos != std::string::npos && epos + 1 < ascii.size() && ascii[epos + 1] == '-';
        v = negExp ? 0.0 : DBL_MAX;
    }
    return negative ? -v : v;
}

int readInteger(QStringView text) {
    const IntegerScan s = scanInteger(text);
    if (s.wellFormed || s.value == 0)
        return clampToInt(s.value, s.negative);
    // Malformed: the digits read before the bad character, without the sign.
    return clampToInt(s.value, false);
}

std::optional<int> parseStrictInteger(QStringView text) {
    const IntegerScan s = scanInteger(text);
    if (!s.wellFormed || s.overflow)
        return std::nullopt;
    // At least one digit is needed: "", "-" and "$" are no integers.
    bool anyDigit = false;
    for (QChar c : text)
        anyDigit = anyDigit || hexValue(c) >= 0;
    if (!anyDigit)
        return std::nullopt;
    const long long v = s.negative ? -s.value : s.value;
    if (v > INT_MAX || v < INT_MIN)
        return std::nullopt;
    return static_cast<int>(v);
}
