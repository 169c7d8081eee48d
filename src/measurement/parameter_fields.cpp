/*
 * Checks numeric field texts against what the measurement holds and yields a FieldReading. The
 * reading is in force by default, or notInForce with a fault and the value actually in use.
 * readField picks the rule for each field; fieldRefusal wraps a reading that is not in force
 * together with its field and text. sweepFieldRefusal checks the five sweep fields in order and
 * returns the first refusal, and quietTimeOf gives the quiet time only when its reading is in
 * force.
 */
#include "measurement/parameter_fields.h"

#include "core/number_reader.h"

#include <array>

namespace {

// Plain C-locale text of a value, without trailing noise of the binary
// fraction ("100", "0.5", "1e+20").
QString valueText(double v) {
    // Twelve significant digits hide the binary fraction: 0.1 shows as "0.1".
    return QString::number(v, 'g', 12);
}

QString withUnit(double v, const QString& unit) {
    return unit.isEmpty() ? valueText(v) : valueText(v) + u' ' + unit;
}

// Sweep speed and potential step: taken only when above zero, held in the
// state in volts (per second) as the text's value / 1000.
FieldReading readPositiveReal(QStringView text, double held, const QString& unit) {
    const double v = readNumber(text);
    // The held value is turned back into the field's units: held 0.05 shows as "50 mV/s"; nothing
    // held (0) shows nothing in use.
    const QString inUse = held > 0 ? withUnit(held * 1000, unit) : QString();
    if (!isWellFormedReal(text))
        return notInForce(FieldFault::Malformed, inUse);
    // Also catches NaN, since every comparison with it is false.
    if (!(v > 0))
        return notInForce(FieldFault::NotAboveZero, inUse);
    // In force only when value / 1000 equals the held value exactly. Example: held 0.05 with "50"
    // matches, while "60" gives NotTaken with "50 mV/s" in use.
    if (v / 1000 != held)
        return notInForce(FieldFault::NotTaken, inUse);
    return {};
}

FieldReading readCycles(QStringView text, int held) {
    const QString inUse = held > 0 ? QString::number(held) : QString();
    const int n = readInteger(text);
    if (!parseStrictInteger(text))
        return notInForce(FieldFault::NotWholeNumber, inUse);
    if (n <= 0)
        return notInForce(FieldFault::NotAboveZero, inUse);
    // Example: held 3 with text "4" gives NotTaken with "3" in use.
    if (n != held)
        return notInForce(FieldFault::NotTaken, inUse);
    return {};
}

// A limit or a level read as it stands: only a malformed text misleads.
FieldReading readLenient(QStringView text, const QString& unit) {
    if (isWellFormedReal(text))
        return {};
    // The value shown in use is readNumber's reading of the malformed text itself, with the unit.
    return notInForce(FieldFault::Malformed, withUnit(readNumber(text), unit));
}

// The smoothing holds the damping to 0 and above, and a percentage to 100.
FieldReading readDamping(QStringView text, int unit) {
    static const std::array<QString, 3> names{QStringLiteral("%"), QStringLiteral("ms"),
                                              QStringLiteral("s")};
    // Units 0, 1 and 2 are %, ms and s; any other index gets no unit name.
    const QString unitName = unit >= 0 && unit < 3 ? names[static_cast<size_t>(unit)] : QString();
    const double v = readNumber(text);
    double used = v;
    FieldReading reading;
    // Negatives and NaN are clamped to 0, so "-3" in ms gives Below with "0 ms" in use.
    if (!(v >= 0)) {
        used = 0;
        reading = notInForce(FieldFault::Below, QString(), QStringLiteral("0"));
    } else if (unit == 0 && v > 100) {
        used = 100;
        reading = notInForce(FieldFault::Above, QString(), QStringLiteral("100 %"));
    }
    // A malformed text replaces any range fault, but its value in use is still set below from
    // `used`.
    if (!isWellFormedReal(text))
        reading = notInForce(FieldFault::Malformed, QString());
    if (reading.inForce)
        return {};
    reading.valueInUse = withUnit(used, unitName);
    return reading;
}

// A quiet time: seconds from 0 to the longest a run may wait. While the
// text is not one, no run starts, so no value is in use.
FieldReading readQuietTime(QStringView text) {
    const double v = readNumber(text);
    if (!isWellFormedReal(text))
        return notInForce(FieldFault::Malformed, QString());
    // NaN and negatives give Below; 3600 is taken and 3601 gives Above with "3600 s".
    if (!(v >= 0))
        return notInForce(FieldFault::Below, QString(), QStringLiteral("0"));
    if (v > kMaxQuietTimeSeconds)
        return notInForce(FieldFault::Above, QString(),
                          withUnit(kMaxQuietTimeSeconds, QStringLiteral("s")));
    return {};
}

} // namespace

FieldReading readField(NumericField field, QStringView text, const MeasurementState& m,
                       const FieldContext& context) {
    switch (field) {
    case NumericField::SweepSpeed:
        return readPositiveReal(text, m.sweepSpeed, QStringLiteral("mV/s"));
    case NumericField::PotentialStep:
        return readPositiveReal(text, m.potentialStep, QStringLiteral("mV"));
    case NumericField::Cycles:
        return readCycles(text, m.cycleCount);
    case NumericField::QuietTime:
        return readQuietTime(text);
    case NumericField::PotMin:
    case NumericField::PotMax:
        return readLenient(text, QStringLiteral("mV"));
    case NumericField::Damping:
        return readDamping(text, context.dampingUnit);
    case NumericField::CapMin:
    case NumericField::CapMax:
    case NumericField::DiffMin:
    case NumericField::DiffMax:
        return readLenient(text, context.capUnit);
    }
    // Fallback for a value outside the enum: in force.
    return {};
}

std::optional<FieldRefusal> sweepFieldRefusal(const SweepFieldTexts& texts,
                                              const MeasurementState& m) {
    // The order sets which refusal is reported: a malformed potMin comes before a bad sweep speed.
    const std::array<std::pair<NumericField, const QString*>, 5> fields{{
        {NumericField::PotMin, &texts.potMin},
        {NumericField::PotMax, &texts.potMax},
        {NumericField::SweepSpeed, &texts.sweepSpeed},
        {NumericField::PotentialStep, &texts.potentialStep},
        {NumericField::Cycles, &texts.cycles},
    }};
    for (const auto& [field, text] : fields)
        if (auto refusal = fieldRefusal(field, *text, m))
            return refusal;
    return std::nullopt;
}

std::optional<FieldRefusal> fieldRefusal(NumericField field, QStringView text,
                                         const MeasurementState& m) {
    FieldReading reading = readField(field, text, m);
    if (reading.inForce)
        return std::nullopt;
    return FieldRefusal{field, text.toString(), std::move(reading)};
}

std::optional<double> quietTimeOf(QStringView text) {
    // The same rules as the field check apply: "30" gives 30, while "4000" and malformed text give
    // none.
    if (!readQuietTime(text).inForce)
        return std::nullopt;
    return readNumber(text);
}
