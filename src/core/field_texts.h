#pragma once

#include "core/field_reading.h"

#include <QString>
#include <QStringView>

// The words of a field's reading, made through the translation of context
// "FieldTexts": the parameter panel, the run's refusals, the device dialog
// and the experiment dialog all say them alike.

// What is wrong with `text` as `reading` found it ("is not a well-formed
// number (the decimal separator is ".")", "is more than 100 %"); empty for
// a text in force.
QString fieldFaultText(QStringView text, const FieldReading& reading);

// The fault of a text that is no well-formed number, with a word on the
// decimal separator when the text holds a comma.
QString malformedNumberFault(QStringView text);

// The hint of a field that is not in force: the text, what is wrong with it
// and the value in use.
QString fieldFaultHint(QStringView text, const FieldReading& reading);
