/*
 * Turns a FieldReading into translated words: fieldFaultText maps each fault to a phrase, filling
 * in the reading's limit for Below, Above and Outside, and fieldFaultHint joins the quoted text,
 * that phrase and the value in use into one hint, naming a port when the reading's inUse says so.
 */
#include "core/field_texts.h"

#include <QCoreApplication>

namespace {

QString valueInUseText(const FieldReading& reading) {
    // A port reading holds a bare address, so "$378" reads as "the port at $378".
    if (reading.inUse == InUse::Port)
        return QCoreApplication::translate("FieldTexts", "the port at %1").arg(reading.valueInUse);
    return reading.valueInUse;
}

} // namespace

QString malformedNumberFault(QStringView text) {
    QString fault = QCoreApplication::translate("FieldTexts", "is not a well-formed number");
    // "1,5" gets the separator note; "abc" gets only "is not a well-formed number".
    if (text.contains(u','))
        fault += QCoreApplication::translate("FieldTexts", " (the decimal separator is \".\")");
    return fault;
}

QString fieldFaultText(QStringView text, const FieldReading& reading) {
    switch (reading.fault) {
    case FieldFault::None:
        return {};
    case FieldFault::Malformed:
        return malformedNumberFault(text);
    case FieldFault::NotWholeNumber:
        return QCoreApplication::translate("FieldTexts", "is not a whole number");
    case FieldFault::NotAboveZero:
        return QCoreApplication::translate("FieldTexts", "is not greater than 0");
    case FieldFault::NotTaken:
        return QCoreApplication::translate("FieldTexts", "has not been taken");
    case FieldFault::Below:
        return QCoreApplication::translate("FieldTexts", "is below %1").arg(reading.limit);
    case FieldFault::Above:
        return QCoreApplication::translate("FieldTexts", "is more than %1").arg(reading.limit);
    case FieldFault::Outside:
        return QCoreApplication::translate("FieldTexts", "is outside %1").arg(reading.limit);
    case FieldFault::IsZero:
        return QCoreApplication::translate("FieldTexts", "is 0");
    case FieldFault::NoAddress:
        return QCoreApplication::translate(
            "FieldTexts",
            "is not an address (decimal, or hexadecimal after \"$\", \"x\" or \"0x\")");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString fieldFaultHint(QStringView text, const FieldReading& reading) {
    if (reading.inForce)
        return QString();
    // Blank text skips the quote: "  " with valueInUse "100 mV/s" gives "The field holds no
    // number. The program uses 100 mV/s."
    QString hint = text.trimmed().isEmpty()
                       ? QCoreApplication::translate("FieldTexts", "The field holds no number.")
                       : QCoreApplication::translate("FieldTexts", "\"%1\" %2.")
                             .arg(text.toString(), fieldFaultText(text, reading));
    // An empty valueInUse stands for no value ever taken.
    hint += reading.valueInUse.isEmpty()
                ? QCoreApplication::translate("FieldTexts", " No value is in use yet.")
                : QCoreApplication::translate("FieldTexts", " The program uses %1.")
                      .arg(valueInUseText(reading));
    return hint;
}
