/*
 * Reads and checks the experiment facts, which are kept as typed text. numericFactRange gives each
 * numeric fact its bounds, and numericFact accepts a text only when it is well formed and within
 * them. numericFactFault and numericFactHint run the same check again to put the reason into
 * words. factText maps a fact to its field in the struct, and experimentFactName and
 * experimentFactUnit supply the translated names and units that the fault texts quote.
 */
#include "measurement/experiment_facts.h"

#include "core/field_texts.h"
#include "core/number_reader.h"

#include <QCoreApplication>

// Compares with default-constructed facts, so any non-empty text, even one of only spaces, makes
// the facts non-empty.
bool ExperimentFacts::isEmpty() const {
    return *this == ExperimentFacts{};
}

FactRange numericFactRange(NumericFact fact) {
    switch (fact) {
    case NumericFact::ElectrodeArea:
        // Area: 0 is excluded, so "0" is refused and "0.001" is taken; the max of 10,000 is
        // included.
        return {0, false, 1e4};
    case NumericFact::Temperature:
        // Temperature: absolute zero itself is excluded, so "-273.15" is refused and "-273.14" is
        // taken.
        return {-273.15, false, 1000};
    case NumericFact::RelativePermittivity:
        // Permittivity includes its min, so "1" is taken.
        return {1, true, 1e5};
    }
    // Reached only for a value outside the enum; no value can be above 0 and at most 0, so every
    // text is refused.
    return {0, false, 0};
}

std::optional<double> numericFact(NumericFact fact, QStringView text) {
    // Checked before reading, so the value readNumber makes of a malformed text is never used.
    if (!isWellFormedReal(text))
        return std::nullopt;
    const double value = readNumber(text);
    const FactRange range = numericFactRange(fact);
    // Example: Temperature with "-273.15" has value == min and minIncluded false, so aboveMin is
    // false and the text is refused. A NaN value would also fail this test.
    const bool aboveMin = range.minIncluded ? value >= range.min : value > range.min;
    if (!aboveMin || value > range.max)
        return std::nullopt;
    return value;
}

std::optional<double> electrodeAreaCm2(const ExperimentFacts& facts) {
    return numericFact(NumericFact::ElectrodeArea, facts.electrodeAreaCm2);
}

std::optional<double> temperatureC(const ExperimentFacts& facts) {
    return numericFact(NumericFact::Temperature, facts.temperatureC);
}

std::optional<double> relativePermittivity(const ExperimentFacts& facts) {
    return numericFact(NumericFact::RelativePermittivity, facts.relativePermittivity);
}

QString& factText(ExperimentFacts& facts, ExperimentFact fact) {
    // The returned reference is to a member of the non-const `facts`, so a write through it
    // changes that object; the switch stays in the const overload.
    return const_cast<QString&>(factText(static_cast<const ExperimentFacts&>(facts), fact));
}

const QString& factText(const ExperimentFacts& facts, ExperimentFact fact) {
    switch (fact) {
    case ExperimentFact::Sample:
        return facts.sample;
    case ExperimentFact::Operator:
        return facts.operatorName;
    case ExperimentFact::WorkingElectrode:
        return facts.workingElectrode;
    case ExperimentFact::ElectrodeArea:
        return facts.electrodeAreaCm2;
    case ExperimentFact::ReferenceElectrode:
        return facts.referenceElectrode;
    case ExperimentFact::Electrolyte:
        return facts.electrolyte;
    case ExperimentFact::Temperature:
        return facts.temperatureC;
    case ExperimentFact::RelativePermittivity:
        return facts.relativePermittivity;
    }
    // Fallback for a value outside the enum, so a reference is always returned.
    return facts.sample;
}

QString experimentFactName(ExperimentFact fact) {
    switch (fact) {
    case ExperimentFact::Sample:
        return QCoreApplication::translate("ExperimentFacts", "Sample");
    case ExperimentFact::Operator:
        return QCoreApplication::translate("ExperimentFacts", "Operator");
    case ExperimentFact::WorkingElectrode:
        return QCoreApplication::translate("ExperimentFacts", "Working electrode");
    case ExperimentFact::ElectrodeArea:
        return QCoreApplication::translate("ExperimentFacts", "Electrode area");
    case ExperimentFact::ReferenceElectrode:
        return QCoreApplication::translate("ExperimentFacts", "Reference electrode");
    case ExperimentFact::Electrolyte:
        return QCoreApplication::translate("ExperimentFacts", "Electrolyte");
    case ExperimentFact::Temperature:
        return QCoreApplication::translate("ExperimentFacts", "Temperature");
    case ExperimentFact::RelativePermittivity:
        return QCoreApplication::translate("ExperimentFacts", "Relative permittivity");
    }
    return QString();
}

// Only area and temperature carry a unit; permittivity has none, so its limits are shown as bare
// numbers.
QString experimentFactUnit(ExperimentFact fact) {
    switch (fact) {
    case ExperimentFact::ElectrodeArea:
        return QStringLiteral("cm²");
    case ExperimentFact::Temperature:
        return QStringLiteral("°C");
    default:
        return QString();
    }
}

// The three numeric facts map to their NumericFact; every other fact has none.
std::optional<NumericFact> numericFactOf(ExperimentFact fact) {
    switch (fact) {
    case ExperimentFact::ElectrodeArea:
        return NumericFact::ElectrodeArea;
    case ExperimentFact::Temperature:
        return NumericFact::Temperature;
    case ExperimentFact::RelativePermittivity:
        return NumericFact::RelativePermittivity;
    default:
        return std::nullopt;
    }
}

namespace {

// The reverse of numericFactOf, used only to reach experimentFactUnit for a limit's text.
ExperimentFact factOf(NumericFact fact) {
    switch (fact) {
    case NumericFact::ElectrodeArea:
        return ExperimentFact::ElectrodeArea;
    case NumericFact::Temperature:
        return ExperimentFact::Temperature;
    case NumericFact::RelativePermittivity:
        return ExperimentFact::RelativePermittivity;
    }
    return ExperimentFact::ElectrodeArea;
}

// A limit as the fault names it: "0 cm²", "-273.15 °C", "1".
QString limitText(NumericFact fact, double limit) {
    // Twelve significant digits: -273.15 prints as "-273.15" and 1e4 as "10000".
    QString text = QString::number(limit, 'g', 12);
    if (const QString unit = experimentFactUnit(factOf(fact)); !unit.isEmpty())
        text += u' ' + unit;
    return text;
}

} // namespace

QString numericFactFault(NumericFact fact, QStringView text) {
    // A blank text and a text numericFact accepts both have no fault; past this line the text is
    // known to be refused.
    if (text.trimmed().isEmpty() || numericFact(fact, text))
        return QString();
    if (!isWellFormedReal(text))
        return malformedNumberFault(text);
    const double value = readNumber(text);
    const FactRange range = numericFactRange(fact);
    // Above the max is tested first, so otherwise the value failed the min test. Example: area
    // "-5" gives "is not above 0 cm²", and permittivity "0.5" gives "is less than 1".
    if (value > range.max)
        return QCoreApplication::translate("ExperimentFacts", "is more than %1")
            .arg(limitText(fact, range.max));
    return range.minIncluded ? QCoreApplication::translate("ExperimentFacts", "is less than %1")
                                   .arg(limitText(fact, range.min))
                             : QCoreApplication::translate("ExperimentFacts", "is not above %1")
                                   .arg(limitText(fact, range.min));
}

QString numericFactHint(NumericFact fact, QStringView text) {
    const QString fault = numericFactFault(fact, text);
    if (fault.isEmpty())
        return QString();
    // Quotes the text as given, untrimmed, and ends with a period: "abc" gives "\"abc\" " + fault
    // + ".".
    return u'"' + text.toString() + QStringLiteral("\" ") + fault + u'.';
}
