#include "instrument/calibration_fields.h"

#include "core/number_reader.h"
#include "instrument/instrument_driver.h"
#include "instrument/port_selection.h"

#include <array>

namespace {

// Plain C-locale text of a value without the noise of the binary fraction.
QString valueText(double v) {
    return QString::number(v, 'g', 12);
}

QString hexAddress(std::uint32_t address) {
    return u'$' + QString::number(address, 16).toUpper();
}

QString refusal(const QString& field, QStringView text, const FieldReading& reading,
                const QString& remedy) {
    return QStringLiteral("The run cannot start. ") + field + QStringLiteral(": ") +
           fieldFaultHint(text, reading) + u' ' + remedy;
}

// A potential calibration text of the settings file: read leniently as
// ever, so only a text that is no number misleads.
FieldReading readDacText(QStringView text, bool zeroRefused) {
    const double v = readNumber(text);
    if (!isWellFormedReal(text))
        return FieldReading{false, malformedNumberFault(text), valueText(v)};
    if (zeroRefused && v == 0)
        return FieldReading{false, QStringLiteral("is 0"), valueText(v)};
    return {};
}

} // namespace

CalibrationLimits calibrationLimits(CalibrationField field) {
    if (field == CalibrationField::Zero)
        return {0, 100, QStringLiteral("0 .. 100")};
    return {0.5, 2.0, QStringLiteral("0.5 .. 2.0")};
}

QString chargingCurrentName(int range) {
    return range == 1 ? QStringLiteral("I = 5uA (100nF)") : QStringLiteral("I = 1uA (20 nF)");
}

FieldReading readCalibrationText(CalibrationField field, QStringView text,
                                 QStringView inForceText) {
    const QString inUse = valueText(readNumber(inForceText));
    if (!isWellFormedReal(text))
        return FieldReading{false, malformedNumberFault(text), inUse};
    const CalibrationLimits limits = calibrationLimits(field);
    const double v = readNumber(text);
    if (!(v >= limits.lowest && v <= limits.highest))
        return FieldReading{false, QStringLiteral("is outside ") + limits.text, inUse};
    return {};
}

std::optional<QString> calibrationRefusal(const InstrumentDriver& driver, int range) {
    if (range < 0 || range > 1)
        return std::nullopt;
    const auto r = static_cast<std::size_t>(range);
    const QString remedy =
        QStringLiteral("Correct it under Setup > Device setup, page \"Capacitance\".");
    const std::array<std::pair<CalibrationField, const QString*>, 2> fields{{
        {CalibrationField::Zero, &driver.CMTRZeroText[r]},
        {CalibrationField::Factor, &driver.CMTRLSBText[r]},
    }};
    for (const auto& [field, text] : fields) {
        const FieldReading reading = readCalibrationText(field, *text, *text);
        if (reading.inForce)
            continue;
        const QString name =
            (field == CalibrationField::Zero ? QStringLiteral("Zero") : QStringLiteral("Factor")) +
            QStringLiteral(" of the charging current ") + chargingCurrentName(range);
        return refusal(name, *text, reading, remedy);
    }
    // Only the first model's converter takes the potential calibration.
    if (driver.MeterModel != 0)
        return std::nullopt;
    const QString dacRemedy =
        QStringLiteral("The potential calibration is kept in section [Device setup] of the "
                       "settings file: correct it there while Morvane is not running.");
    const std::array<std::tuple<QString, const QString*, bool>, 2> dac{{
        {QStringLiteral("DAC Zero"), &driver.DACZeroText, false},
        {QStringLiteral("DAC LSB"), &driver.DACLSBText, true},
    }};
    for (const auto& [name, text, zeroRefused] : dac) {
        const FieldReading reading = readDacText(*text, zeroRefused);
        if (!reading.inForce)
            return refusal(name, *text, reading, dacRemedy);
    }
    return std::nullopt;
}

FieldReading readLpt3AddressText(QStringView text, std::uint16_t dataPortInUse) {
    const QString inUse = QStringLiteral("the port at ") + hexAddress(dataPortInUse);
    const auto n = parseStrict32BitInteger(text);
    if (!n)
        return FieldReading{false,
                            QStringLiteral("is not an address (decimal, or hexadecimal after "
                                           "\"$\", \"x\" or \"0x\")"),
                            inUse};
    if (static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n)) == dataPortInUse)
        return {};
    if (*n < port_selection::kLowestTypedAddress)
        return FieldReading{
            false, QStringLiteral("is below ") + hexAddress(port_selection::kLowestTypedAddress),
            inUse};
    return FieldReading{false, QStringLiteral("has not been taken"), inUse};
}
