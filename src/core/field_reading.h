#pragma once

#include <QString>
#include <QStringView>

// What every window makes of a number typed into a field: whether the text
// is the value in use, and if not, why and what is used instead. The reasons
// are values; core/field_texts words them.

// Whether `text` is a number in the real form of the number reader with
// nothing left over: leading blanks, an optional sign, digits with an
// optional "." (at least one digit in all), an optional exponent. A text
// without a digit ("", "-") is no number.
bool isWellFormedReal(QStringView text);

// Why a field's text is not the value in use.
enum class FieldFault {
    None,
    Malformed,      // no well-formed number (a comma earns a word on the separator)
    NotWholeNumber, // a count with a fraction
    NotAboveZero,   // a value that must be greater than 0
    NotTaken,       // a good text the program has not taken (yet)
    Below,          // below `limit`
    Above,          // more than `limit`
    Outside,        // outside the range `limit` ("0.5 .. 2.0")
    IsZero,         // 0 where 0 cannot be used
    NoAddress,      // no port address in any of the forms the field takes
};

// What the program uses instead of a text that is not in force.
enum class InUse {
    Value, // `valueInUse` is the value with its unit ("100 mV/s")
    Port,  // `valueInUse` is the address of the port in use ("$378")
};

// What the program makes of a field's text.
struct FieldReading {
    // The text is a number and the value it says is the value in use.
    bool inForce = true;
    // When not in force: what is wrong with the text, the limit it breaks
    // (a number with its unit, "100 %", "3600 s", "$100"; empty when the
    // fault names none) and the value the program uses (empty while no value
    // was ever taken).
    FieldFault fault = FieldFault::None;
    QString limit;
    QString valueInUse;
    InUse inUse = InUse::Value;
};

// A reading that is not in force.
inline FieldReading notInForce(FieldFault fault, QString valueInUse, QString limit = QString()) {
    return FieldReading{false, fault, std::move(limit), std::move(valueInUse)};
}
