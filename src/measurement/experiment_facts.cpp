#include "measurement/experiment_facts.h"

#include "core/field_reading.h"
#include "core/number_reader.h"

bool ExperimentFacts::isEmpty() const {
    return *this == ExperimentFacts{};
}

FactRange numericFactRange(NumericFact fact) {
    switch (fact) {
    case NumericFact::ElectrodeArea:
        return {0, false, 1e4};
    case NumericFact::Temperature:
        return {-273.15, false, 1000};
    case NumericFact::RelativePermittivity:
        return {1, true, 1e5};
    }
    return {0, false, 0};
}

std::optional<double> numericFact(NumericFact fact, QStringView text) {
    if (!isWellFormedReal(text))
        return std::nullopt;
    const double value = readNumber(text);
    const FactRange range = numericFactRange(fact);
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
