/*
 * Builds the text export of a measurement as bytes: a title line, the description, one line per
 * setup value taken from the setup texts, a tab-separated column header, then one line per
 * recorded point holding its sweep potential in millivolts and its capacitance in the setup's
 * unit. Every line ends with CR LF.
 */
#include "files/text_export.h"

#include "core/fixed_notation.h"

#include <string>

namespace {

// Encodes as UTF-8 and ends with CR LF, whatever the platform.
void appendLine(std::string& out, const QString& text) {
    out += text.toUtf8().toStdString();
    out += "\r\n";
}

} // namespace

QByteArray textExportBytes(const SetupTexts& setup, const QStringList& description,
                           const MeasurementState& m, double unitFactor, int capDecimals) {
    std::string out;
    out += "Morvane\r\n";
    for (const QString& line : description)
        appendLine(out, line);
    const QString& unit = setup[SetupKey::CUnits];
    appendLine(out, QStringLiteral("Current: ") + setup[SetupKey::CMin] + QStringLiteral(" .. ") +
                        setup[SetupKey::CMax] + u' ' + unit);
    appendLine(out, QStringLiteral("Damping: ") + setup[SetupKey::Damping] + u' ' +
                        setup[SetupKey::DampingUnits]);
    appendLine(out,
               QStringLiteral("Potential min: ") + setup[SetupKey::PMin] + QStringLiteral(" mV"));
    appendLine(out,
               QStringLiteral("Potential max: ") + setup[SetupKey::PMax] + QStringLiteral(" mV"));
    appendLine(out, QStringLiteral("Sweep speed: ") + setup[SetupKey::SweepSpeed] +
                        QStringLiteral(" mV/s"));
    appendLine(out, QStringLiteral("Potential step: ") + setup[SetupKey::PotentialStep] +
                        QStringLiteral(" mV"));
    appendLine(out, QStringLiteral("Number of cycles: ") + setup[SetupKey::Cycles]);
    out += "Point\tPotential\tCapacit\r\n";
    appendLine(out, QStringLiteral("\tmV\tmV\t") + unit);
    // Capacitances get two decimals more than capDecimals before fileCapacitanceDecimals adjusts
    // them for the unit factor.
    const int decimals = fileCapacitanceDecimals(unitFactor, capDecimals + 2);
    forEachRecordedPoint(m, [&](int row, int column, double value) {
        // Rows of the last cycle carry one decimal more in their potential.
        const int potentialDecimals = row < m.cycleIndex ? 1 : 2;
        // The sweep potential is scaled by 1000 for the mV column, so 0.25 is written as 250.0 or
        // 250.00.
        appendFixed(out, m.sweepPotentials[static_cast<size_t>(column)] * 1000, potentialDecimals);
        out += '\t';
        // With a unit factor of 1e-9, a value of 2e-9 is written as 2 at the chosen decimals.
        appendFixed(out, value / unitFactor, decimals);
        out += "\r\n";
    });
    return QByteArray::fromStdString(out);
}
