#pragma once

#include "core/field_reading.h"
#include "measurement/measurement_state.h"

#include <QString>
#include <QStringView>
#include <optional>

// The numeric edit fields of the parameter panel.
enum class NumericField {
    CapMin,
    CapMax,
    DiffMin,
    DiffMax,
    Damping,
    PotMin,
    PotMax,
    SweepSpeed,
    PotentialStep,
    Cycles,
    QuietTime,
};

// What else decides how a field is read: the item of the damping unit list
// and the name of the capacitance unit shown.
struct FieldContext {
    int dampingUnit = 0;
    QString capUnit;
};

// How the text of `field` is taken. The sweep speed, the potential step and
// the number of cycles are in force when they are well formed and give the
// value `m` holds (only texts above zero are ever taken); the quiet time
// when it is a well-formed number of seconds from 0 to kMaxQuietTimeSeconds
// (a run takes it as it starts); the other fields are read by the lenient
// reader as they stand, so only a malformed text, or a damping the smoothing
// holds to its limits, is not in force.
FieldReading readField(NumericField field, QStringView text, const MeasurementState& m,
                       const FieldContext& context = {});

// The texts of the five fields that define a run.
struct SweepFieldTexts {
    QString potMin, potMax, sweepSpeed, potentialStep, cycles;
    bool operator==(const SweepFieldTexts&) const = default;
};

// A run refused for a field that is not in force: the field, its text and
// what the program makes of it.
struct FieldRefusal {
    NumericField field = NumericField::PotMin;
    QString text;
    FieldReading reading;
};

// A run starts only while these five fields are in force; the first that is
// not gives the refusal.
std::optional<FieldRefusal> sweepFieldRefusal(const SweepFieldTexts& texts,
                                              const MeasurementState& m);

// The refusal of a run for one field that is not in force, or none.
std::optional<FieldRefusal> fieldRefusal(NumericField field, QStringView text,
                                         const MeasurementState& m);

// The quiet time a run takes from the field's text (s), or none when the
// text is not in force.
std::optional<double> quietTimeOf(QStringView text);
