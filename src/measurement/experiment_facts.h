#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// What a reader needs besides the numbers to use a measurement: the sample,
// the cell and the conditions. Every fact may be left empty. The texts are
// kept as typed, so a fact survives a save and a reopen unchanged; the
// numeric ones are read when a result needs them.
struct ExperimentFacts {
    QString sample;
    QString operatorName;
    QString workingElectrode;
    QString electrodeAreaCm2; // cm²
    QString referenceElectrode;
    QString electrolyte;
    QString temperatureC;         // °C
    QString relativePermittivity; // of the semiconductor, for Mott–Schottky

    bool isEmpty() const;
    bool operator==(const ExperimentFacts&) const = default;
};

// The numeric facts, each a well-formed number within its range, or none
// (an empty or malformed text, or a value out of range).
enum class NumericFact { ElectrodeArea, Temperature, RelativePermittivity };

// The range a numeric fact must lie in: area above 0 up to 10,000 cm²,
// temperature above absolute zero up to 1,000 °C, permittivity 1 to 100,000.
struct FactRange {
    double min;
    bool minIncluded;
    double max;
};
FactRange numericFactRange(NumericFact fact);

// The fact's value when its text is a well-formed number in range.
std::optional<double> numericFact(NumericFact fact, QStringView text);
std::optional<double> electrodeAreaCm2(const ExperimentFacts& facts);
std::optional<double> temperatureC(const ExperimentFacts& facts);
std::optional<double> relativePermittivity(const ExperimentFacts& facts);

// The reference electrodes offered in the facts' editable list.
inline constexpr const char16_t* kReferenceElectrodes[] = {
    u"Ag/AgCl (3 M KCl)", u"Ag/AgCl (sat. KCl)", u"SCE", u"Hg/HgO", u"Hg/Hg2SO4", u"RHE", u"SHE",
    u"pseudo-reference",
};

// The facts one by one, in the order the dialog, the files, the settings and
// the report list them.
enum class ExperimentFact {
    Sample,
    Operator,
    WorkingElectrode,
    ElectrodeArea,
    ReferenceElectrode,
    Electrolyte,
    Temperature,
    RelativePermittivity,
};
inline constexpr int kExperimentFactCount = 8;
inline constexpr ExperimentFact kExperimentFacts[kExperimentFactCount] = {
    ExperimentFact::Sample,
    ExperimentFact::Operator,
    ExperimentFact::WorkingElectrode,
    ExperimentFact::ElectrodeArea,
    ExperimentFact::ReferenceElectrode,
    ExperimentFact::Electrolyte,
    ExperimentFact::Temperature,
    ExperimentFact::RelativePermittivity,
};

QString& factText(ExperimentFacts& facts, ExperimentFact fact);
const QString& factText(const ExperimentFacts& facts, ExperimentFact fact);

// The fact's name as the operator reads it ("Electrode area") and its unit
// ("cm²"; empty for a fact without one).
QString experimentFactName(ExperimentFact fact);
QString experimentFactUnit(ExperimentFact fact);

// The numeric fact a fact is, if it is one.
std::optional<NumericFact> numericFactOf(ExperimentFact fact);

// Why a numeric fact's text is no number in its range: "is not a
// well-formed number", "is not above 0 cm²", "is more than 1000 °C"; empty
// for a number in range and for a blank text (every fact may stay empty).
QString numericFactFault(NumericFact fact, QStringView text);
// The hint of such a text: "\"abc\" is not a well-formed number."; empty
// when there is no fault.
QString numericFactHint(NumericFact fact, QStringView text);
