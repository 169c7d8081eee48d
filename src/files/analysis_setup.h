#pragma once

#include "analysis/branch_analysis.h"

#include <QString>
#include <array>

// The analysis settings as texts, one for each of: the parabola's half width
// (steps), the peaks' prominence (%), the Mott–Schottky window ("Automatic"
// or "from;to" in mV) and the points analysed ("smoothed" or "raw"). The
// measurement file and the settings file carry them under keys of their own.
enum class AnalysisSetting { HalfWidth, Prominence, MottSchottkyWindow, Points };
inline constexpr int kAnalysisSettingCount = 4;
using AnalysisSettingTexts = std::array<QString, kAnalysisSettingCount>;

AnalysisSettingTexts analysisSettingTexts(const AnalysisSettings& settings);

// The settings the texts give; an empty text, or one that does not read as
// a value within the window's limits, leaves that setting at its default.
AnalysisSettings analysisSettingsFromTexts(const AnalysisSettingTexts& texts);

// Whether `text` is what the default settings give for `setting`: such a
// setting is left out of a measurement file.
bool isDefaultAnalysisText(AnalysisSetting setting, const QString& text);
