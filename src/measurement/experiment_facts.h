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
