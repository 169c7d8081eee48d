/*
 * Keeps the experiment's facts and the analysis settings in a settings profile, each fact or
 * setting under the key at its own index in the key tables. The facts go in as one whole section
 * holding only the facts that have text. The analysis settings travel as texts: every one is
 * written key by key, and read back through analysisSettingsFromTexts, which turns the texts into
 * settings.
 */
#include "app/experiment_settings.h"

#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "files/analysis_setup.h"

#include <iterator>
#include <vector>

// These checks tie each key table's length to its count, so indexing a table by a fact's or
// setting's number stays in range.
static_assert(std::size(ExperimentKeys::kFacts) == kExperimentFactCount);
static_assert(std::size(AnalysisKeys::kSettings) == kAnalysisSettingCount);

namespace {

// Indexes the key table by the enum's value, so the table's order must follow the order of
// ExperimentFact.
const QString& keyOf(ExperimentFact fact) {
    return ExperimentKeys::kFacts[static_cast<int>(fact)];
}

} // namespace

ExperimentFacts readExperimentFacts(const ProfileDocument& ini) {
    ExperimentFacts facts;
    for (ExperimentFact fact : kExperimentFacts)
        factText(facts, fact) = ini.readString(ExperimentKeys::kSection, keyOf(fact), QString());
    return facts;
}

void writeExperimentFacts(ProfileDocument& ini, const ExperimentFacts& facts) {
    std::vector<ProfileDocument::Entry> entries;
    for (ExperimentFact fact : kExperimentFacts)
        if (const QString& text = factText(facts, fact); !text.isEmpty())
            entries.push_back({keyOf(fact), text});
    ini.replaceSection(ExperimentKeys::kSection, entries);
}

AnalysisSettings readAnalysisSettings(const ProfileDocument& ini) {
    AnalysisSettingTexts texts;
    // A missing key reads as an empty text, which analysisSettingsFromTexts receives like any
    // other text.
    for (int i = 0; i < kAnalysisSettingCount; ++i)
        texts[static_cast<size_t>(i)] =
            ini.readString(AnalysisKeys::kSection, AnalysisKeys::kSettings[i], QString());
    return analysisSettingsFromTexts(texts);
}

void writeAnalysisSettings(ProfileDocument& ini, const AnalysisSettings& settings) {
    const AnalysisSettingTexts texts = analysisSettingTexts(settings);
    // Unlike the facts, each setting's text is written even when it is empty.
    for (int i = 0; i < kAnalysisSettingCount; ++i)
        ini.writeString(AnalysisKeys::kSection, AnalysisKeys::kSettings[i],
                        texts[static_cast<size_t>(i)]);
}
