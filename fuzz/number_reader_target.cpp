// The number readers against references written from their grammar: the
// real reader against the C library's strtod, the integer readers against a
// scan in 128-bit integers.

#include "core/number_reader.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexDigit(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The decimal text the C library reads, whatever the locale of the process.
double strtodC(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

// The largest double for a value beyond the range, as the reader saturates.
double saturatedDouble(double v) {
    if (std::isinf(v))
        return std::copysign(DBL_MAX, v);
    return v;
}

// The real form, from its grammar: blanks, optional sign, digits with an
// optional "." (at least one digit in all), optionally "E"/"e", an optional
// sign and at least one digit. `mantissa` gets the digits of the longest
// start of the text that fits blanks, sign, digits, "." and digits: a
// malformed text reads as these digits.
struct RealForm {
    bool wellFormed = false;
    bool anyDigit = false;
    std::string number;   // well-formed: the text without its blanks, for strtod
    std::string mantissa; // the digits a malformed text reads as
};

RealForm realForm(const QString& t) {
    RealForm f;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == u' ')
        ++i;
    const qsizetype signAt = i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    for (; i < n && isDigit(t[i]); ++i)
        f.mantissa += static_cast<char>(t[i].unicode());
    if (i < n && t[i] == u'.') {
        ++i;
        for (; i < n && isDigit(t[i]); ++i)
            f.mantissa += static_cast<char>(t[i].unicode());
    }
    f.anyDigit = !f.mantissa.empty();
    if (i < n && f.anyDigit && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            ++j;
        const qsizetype digitsFrom = j;
        while (j < n && isDigit(t[j]))
            ++j;
        if (j > digitsFrom)
            i = j;
    }
    const QStringView rest = QStringView(t).mid(signAt);
    const bool signAlone = rest.isEmpty() || rest == u"+" || rest == u"-";
    f.wellFormed = i == n && (f.anyDigit || signAlone);
    if (f.wellFormed)
        f.number = t.mid(signAt).toStdString();
    return f;
}

void checkRealReader(const QString& text) {
    const double v = readNumber(text);
    FUZZ_CHECK(std::isfinite(v), "readNumber(" + shown(text) + ") = " + shown(v));
    const RealForm f = realForm(text);
    double expected = 0;
    if (f.wellFormed && f.anyDigit)
        expected = saturatedDouble(strtodC(f.number));
    else if (!f.wellFormed && f.anyDigit)
        expected = saturatedDouble(strtodC(f.mantissa));
    FUZZ_CHECK(v == expected,
               "readNumber(" + shown(text) + ") = " + shown(v) + ", expected " + shown(expected));
}

// The integer form from its grammar, in 128-bit integers that saturate far
// beyond any range the readers take.
struct IntegerForm {
    bool wellFormed = false;
    bool anyDigit = false;
    bool negative = false;
    __int128 magnitude = 0;
};

IntegerForm integerForm(const QString& t) {
    IntegerForm f;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == u' ')
        ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        f.negative = t[i++] == u'-';
    int base = 10;
    if (i < n && (t[i] == u'$' || t[i] == u'x' || t[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    const __int128 cap = static_cast<__int128>(1) << 100;
    for (; i < n; ++i) {
        const int d = base == 16 ? hexDigit(t[i]) : (isDigit(t[i]) ? t[i].unicode() - u'0' : -1);
        if (d < 0)
            break;
        f.anyDigit = true;
        f.magnitude = std::min(cap, f.magnitude * base + d);
    }
    f.wellFormed = i == n && (f.anyDigit || base == 10);
    return f;
}

__int128 clamp128(__int128 v, __int128 lo, __int128 hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

std::string shown128(__int128 v) {
    return shown(static_cast<double>(v));
}

void checkIntegerReaders(const QString& text) {
    const IntegerForm f = integerForm(text);
    const __int128 signedValue = f.negative ? -f.magnitude : f.magnitude;

    // Lenient: well-formed texts with their sign, malformed ones as their
    // digits, both saturating at the int range.
    const __int128 lenient = clamp128(f.wellFormed ? signedValue : f.magnitude, INT_MIN, INT_MAX);
    const int read = readInteger(text);
    FUZZ_CHECK(read == lenient, "readInteger(" + shown(text) + ") = " + std::to_string(read) +
                                    ", expected " + shown128(lenient));

    const bool strict = f.wellFormed && f.anyDigit;
    const auto asInt = parseStrictInteger(text);
    const bool intRange = signedValue >= INT_MIN && signedValue <= INT_MAX;
    FUZZ_CHECK(asInt.has_value() == (strict && intRange),
               "parseStrictInteger(" + shown(text) + ") " +
                   (asInt ? "gives a value" : "gives none"));
    if (asInt)
        FUZZ_CHECK(*asInt == signedValue,
                   "parseStrictInteger(" + shown(text) + ") = " + std::to_string(*asInt));

    const auto as32 = parseStrict32BitInteger(text);
    const bool range32 =
        signedValue >= INT32_MIN && signedValue <= static_cast<__int128>(UINT32_MAX);
    FUZZ_CHECK(as32.has_value() == (strict && range32),
               "parseStrict32BitInteger(" + shown(text) + ") " +
                   (as32 ? "gives a value" : "gives none"));
    if (as32)
        FUZZ_CHECK(*as32 == signedValue,
                   "parseStrict32BitInteger(" + shown(text) + ") = " + std::to_string(*as32));
}

} // namespace

void fuzzNumberReader(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Every byte a character of its own, and the text as a file's line is
    // decoded, so that characters beyond Latin-1 come too.
    for (const QString& text : {QString::fromLatin1(bytes), decodeLine(bytes)}) {
        checkRealReader(text);
        checkIntegerReaders(text);
    }
}
