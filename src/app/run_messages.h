#pragma once

#include "measurement/parameter_fields.h"
#include "measurement/run_layout.h"

#include <QString>

struct RunEnd;

// What the operator is told about a run: its refusals, how it ended and how
// its sweep is timed. The measurement gives the reasons and their numbers;
// the words are made here, through the translation of context "RunMessages".

// The field's readable name, as the window announces it ("Sweep speed").
QString numericFieldName(NumericField field);

// "The run cannot start. <field>: <what is wrong and the value in use>
// Correct the field first."
QString fieldRefusalText(const FieldRefusal& refusal);

// Why a run cannot start, in words that say what to change.
QString runRefusalText(const RunRefusal& refusal);

// What the operator is told about a run that a fault ended: what happened,
// that the points so far are kept, and what to check. Empty for a run that
// was completed or stopped.
QString runEndMessage(const RunEnd& end);

// What the operator is told when a run fell behind its schedule: the title
// "Sweep speed too fast", then how long the cycle took on the instrument clock
// (`measuredSeconds`) against the time planned for the points it finished
// (`plannedSeconds`), and the remedy with the sweep speed (in mV/s, rounded
// down to two figures) at which the meter keeps up with the present step.
QString sweepTooFastText(double measuredSeconds, double plannedSeconds, double sweepSpeedMvPerS,
                         double pointPeriodSeconds);

// "Measurement period: 10.0 ms" for a period of 0.01 s: the text of the two
// sweep hints and of the period label.
QString pointPeriodText(double pointPeriodSeconds);
