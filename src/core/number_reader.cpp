#include "core/number_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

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

// The value of a malformed text: all digits before the first bad character,
// read as one whole number and rounded once (adding digit by digit in
// doubles rounds at every step beyond 2^53), the largest double beyond the
// range.
double digitsBefore(QStringView text, qsizetype bad) {
    std::string digits;
    for (qsizetype i = 0; i < bad; ++i) {
        if (isDigit(text[i]))
            digits.push_back(static_cast<char>(text[i].unicode()));
    }
    if (digits.size() <= 15) {
        std::uint64_t v = 0; // exact
        for (char d : digits)
            v = v * 10 + static_cast<std::uint64_t>(d - '0');
        return static_cast<double>(v);
    }
    double v = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return res.ec == std::errc::result_out_of_range ? DBL_MAX : v;
}

// The value of a decimal text (digits, ".", digits, exponent) that lies
// beyond the double range: the largest double when its magnitude is at least
// 1, else 0. Its order of magnitude decides, whatever the exponent's sign:
// "0.<400 zeros>1e+10" is tiny and "1<400 zeros>e-10" is huge.
double beyondRange(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_not_of("0.");
    if (lead == std::string_view::npos)
        return 0;
    // Decimal exponent of the leading digit before the written exponent:
    // 3 for "1234.5", -2 for "0.012".
    long long magnitude = lead < point ? static_cast<long long>(point - lead) - 1
                                       : -static_cast<long long>(lead - point);
    if (e != std::string::npos) {
        long long exponent = 0;
        size_t i = e + 1;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // Saturate far beyond any digit count a text can have.
        for (; i < text.size() && exponent < (1LL << 50); ++i)
            exponent = exponent * 10 + (text[i] - '0');
        magnitude += negativeExponent ? -exponent : exponent;
    }
    return magnitude >= 0 ? DBL_MAX : 0.0;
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
    // Beyond every range a caller takes (int, unsigned 32-bit).
    const long long limit = 1LL << 33;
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
    if (res.ec == std::errc::result_out_of_range)
        v = beyondRange(ascii); // from_chars leaves v untouched
    return negative ? -v : v;
}

int readInteger(QStringView text) {
    const IntegerScan s = scanInteger(text);
    if (s.wellFormed || s.value == 0)
        return clampToInt(s.value, s.negative);
    // Malformed: the digits read before the bad character, without the sign.
    return clampToInt(s.value, false);
}

namespace {

// The integer form with nothing malformed and at least one digit ("", "-" and
// "$" are no integers), within 2^33.
std::optional<long long> parseStrict(QStringView text) {
    const IntegerScan s = scanInteger(text);
    if (!s.wellFormed || s.overflow)
        return std::nullopt;
    bool anyDigit = false;
    for (QChar c : text)
        anyDigit = anyDigit || hexValue(c) >= 0;
    if (!anyDigit)
        return std::nullopt;
    return s.negative ? -s.value : s.value;
}

} // namespace

std::optional<int> parseStrictInteger(QStringView text) {
    const auto v = parseStrict(text);
    if (!v || *v > INT_MAX || *v < INT_MIN)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::int64_t> parseStrict32BitInteger(QStringView text) {
    const auto v = parseStrict(text);
    if (!v || *v > static_cast<long long>(UINT32_MAX) || *v < INT32_MIN)
        return std::nullopt;
    return *v;
}
