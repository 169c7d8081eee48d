#pragma once

#include <QString>
#include <QStringView>

// What every window makes of a number typed into a field: whether the text
// is the value in use, and if not, why and what is used instead.

// Whether `text` is a number in the real form of the number reader with
// nothing left over: leading blanks, an optional sign, digits with an
// optional "." (at least one digit in all), an optional exponent. A text
// without a digit ("", "-") is no number.
bool isWellFormedReal(QStringView text);

// The fault of a text that is no well-formed number, with a word on the
// decimal separator when the text holds a comma.
QString malformedNumberFault(QStringView text);

// What the program makes of a field's text.
struct FieldReading {
    // The text is a number and the value it says is the value in use.
    bool inForce = true;
    // When not in force: what is wrong with the text ("is not a well-formed
    // number") and the value the program uses ("100 mV/s"; empty while no
    // value was ever taken).
    QString fault;
    QString valueInUse;
};

// The hint of a field that is not in force: the text, what is wrong with it
// and the value in use.
QString fieldFaultHint(QStringView text, const FieldReading& reading);
