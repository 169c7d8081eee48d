#include "core/field_reading.h"

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool isWellFormedReal(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == u'.')
        for (++i; i < n && isDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

QString malformedNumberFault(QStringView text) {
    QString fault = QStringLiteral("is not a well-formed number");
    if (text.contains(u','))
        fault += QStringLiteral(" (the decimal separator is \".\")");
    return fault;
}

QString fieldFaultHint(QStringView text, const FieldReading& reading) {
    if (reading.inForce)
        return QString();
    QString hint = text.trimmed().isEmpty()
                       ? QStringLiteral("The field holds no number.")
                       : u'"' + text.toString() + QStringLiteral("\" ") + reading.fault + u'.';
    hint += reading.valueInUse.isEmpty()
                ? QStringLiteral(" No value is in use yet.")
                : QStringLiteral(" The program uses ") + reading.valueInUse + u'.';
    return hint;
}
