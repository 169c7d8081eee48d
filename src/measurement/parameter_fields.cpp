#include "measurement/parameter_fields.h"

#include "core/number_reader.h"

#include <array>

namespace {

// Plain C-locale text of a value, without trailing noise of the binary
// fraction ("100", "0.5", "1e+20").
QString valueText(double v) {
    return QString::number(v, 'g', 12);
}

QString withUnit(double v, const QString& unit) {
    return unit.isEmpty() ? valueText(v) : valueText(v) + u' ' + unit;
}

QString malformedFault(QStringView text) {
    return malformedNumberFault(text);
}

FieldReading notInForce(QString fault, QString valueInUse) {
    return FieldReading{false, std::move(fault), std::move(valueInUse)};
}

// Sweep speed and potential step: taken only when above zero, held in the
// state in volts (per second) as the text's value / 1000.
FieldReading readPositiveReal(QStringView text, double held, const QString& unit) {
    const double v = readNumber(text);
    const QString inUse = held > 0 ? withUnit(held * 1000, unit) : QString();
    if (!isWellFormedReal(text))
        return notInForce(malformedFault(text), inUse);
    if (!(v > 0))
        return notInForce(QStringLiteral("is not greater than 0"), inUse);
    if (v / 1000 != held)
        return notInForce(QStringLiteral("has not been taken"), inUse);
    return {};
}

FieldReading readCycles(QStringView text, int held) {
    const QString inUse = held > 0 ? QString::number(held) : QString();
    const int n = readInteger(text);
    if (!parseStrictInteger(text))
        return notInForce(QStringLiteral("is not a whole number"), inUse);
    if (n <= 0)
        return notInForce(QStringLiteral("is not greater than 0"), inUse);
    if (n != held)
        return notInForce(QStringLiteral("has not been taken"), inUse);
    return {};
}

// A limit or a level read as it stands: only a malformed text misleads.
FieldReading readLenient(QStringView text, const QString& unit) {
    if (isWellFormedReal(text))
        return {};
    return notInForce(malformedFault(text), withUnit(readNumber(text), unit));
}

// The smoothing holds the damping to 0 and above, and a percentage to 100.
FieldReading readDamping(QStringView text, int unit) {
    static const std::array<QString, 3> names{QStringLiteral("%"), QStringLiteral("ms"),
                                              QStringLiteral("s")};
    const QString unitName = unit >= 0 && unit < 3 ? names[static_cast<size_t>(unit)] : QString();
    const double v = readNumber(text);
    double used = v;
    QString fault;
    if (!(v >= 0)) {
        used = 0;
        fault = QStringLiteral("is below 0");
    } else if (unit == 0 && v > 100) {
        used = 100;
        fault = QStringLiteral("is more than 100 %");
    }
    if (!isWellFormedReal(text))
        fault = malformedFault(text);
    if (fault.isEmpty())
        return {};
    return notInForce(fault, withUnit(used, unitName));
}

// A quiet time: seconds from 0 to the longest a run may wait. While the
// text is not one, no run starts, so no value is in use.
FieldReading readQuietTime(QStringView text) {
    const double v = readNumber(text);
    if (!isWellFormedReal(text))
        return notInForce(malformedFault(text), QString());
    if (!(v >= 0))
        return notInForce(QStringLiteral("is below 0"), QString());
    if (v > kMaxQuietTimeSeconds)
        return notInForce(QStringLiteral("is more than %1 s").arg(valueText(kMaxQuietTimeSeconds)),
                          QString());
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
    return {};
}

std::optional<FieldRefusal> sweepFieldRefusal(const SweepFieldTexts& texts,
                                              const MeasurementState& m) {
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
    if (!readQuietTime(text).inForce)
        return std::nullopt;
    return readNumber(text);
}
