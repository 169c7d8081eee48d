/*
 * Walks the text once (blanks, sign, digits with fraction, exponent) and accepts it only when
 * every character is used.
 */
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
    // "." and "-." have no digit and fail, while "5." and ".5" pass.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++exponentDigits;
        // "1e" or "1e+" fails, since an exponent needs a digit.
        if (exponentDigits == 0)
            return false;
    }
    // A trailing blank or any other leftover character makes "1 " fail.
    return i == n;
}
