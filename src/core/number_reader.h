#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The one lenient number reader used for every number typed into an edit
// field or read from a data file. It never reports an error: a malformed
// text yields the whole number formed by the digits read before the first
// bad character (fraction digits included, sign and exponent dropped).

// Real form: blanks, optional sign, digits, optional "." and digits,
// optional "E"/"e" with optional sign and at least one digit.
double readNumber(QStringView text);

// Integer form: blanks, optional sign, decimal digits, or hexadecimal digits
// after "$", "x" or "0x" (either case). Saturates at the int range.
int readInteger(QStringView text);

// Strict integer as the settings file reads it: the integer form with nothing
// malformed. Anything else, or a value outside the int range, gives nullopt.
std::optional<int> parseStrictInteger(QStringView text);

// The same for a 32-bit number, signed or unsigned: the value when it lies in
// -2^31 .. 2^32 - 1, else nullopt ("$FFFFEC00" gives 4294962176).
std::optional<std::int64_t> parseStrict32BitInteger(QStringView text);
