/*
 * Converts analysis settings to and from the four setting texts kept in the measurement and
 * settings files, and tells whether a text matches the default. Writing gives every setting a
 * text. Reading starts from default AnalysisSettings and overwrites a setting only when its text
 * passes the checks below, so an empty or bad text keeps the default without complaint. The window
 * is held in volts but written in millivolts, so the two directions scale by 1000 in opposite
 * ways.
 */
#include "files/analysis_setup.h"

#include "core/number_reader.h"

#include <QStringList>

#include <cmath>

namespace {

// The limits of the analysis window's fields.
constexpr int kMaxHalfWidth = 1000;
constexpr double kMinProminence = 0.1;
constexpr double kMaxProminence = 100;

const QString kAutomatic = QStringLiteral("Automatic");
const QString kSmoothed = QStringLiteral("smoothed");
const QString kRaw = QStringLiteral("raw");

QString numberText(double value) {
    // Twelve significant digits in 'g' form turn values such as 0.1 * 3 into "0.3" rather than
    // "0.30000000000000004". The same value always gives the same text, which matters because
    // isDefaultAnalysisText compares texts exactly.
    return QString::number(value, 'g', 12);
}

} // namespace

AnalysisSettingTexts analysisSettingTexts(const AnalysisSettings& s) {
    AnalysisSettingTexts t;
    t[static_cast<size_t>(AnalysisSetting::HalfWidth)] = QString::number(s.halfWidth);
    t[static_cast<size_t>(AnalysisSetting::Prominence)] = numberText(s.prominencePercent);
    // Example: a window from 0.2 V to 0.45 V is written as "200;450".
    t[static_cast<size_t>(AnalysisSetting::MottSchottkyWindow)] =
        s.automaticWindow ? kAutomatic
                          : numberText(s.windowFrom * 1000) + u';' + numberText(s.windowTo * 1000);
    t[static_cast<size_t>(AnalysisSetting::Points)] = s.raw ? kRaw : kSmoothed;
    return t;
}

AnalysisSettings analysisSettingsFromTexts(const AnalysisSettingTexts& t) {
    AnalysisSettings s;
    const double halfWidth = readNumber(t[static_cast<size_t>(AnalysisSetting::HalfWidth)]);
    // The half width must be a whole number from 1 to 1000: "12" gives 12, while "12.5" or "0"
    // keeps the default.
    if (halfWidth >= 1 && halfWidth <= kMaxHalfWidth && halfWidth == std::floor(halfWidth))
        s.halfWidth = static_cast<int>(halfWidth);
    const double prominence = readNumber(t[static_cast<size_t>(AnalysisSetting::Prominence)]);
    if (prominence >= kMinProminence && prominence <= kMaxProminence)
        s.prominencePercent = prominence;
    const QStringList window =
        t[static_cast<size_t>(AnalysisSetting::MottSchottkyWindow)].split(u';');
    // A text without exactly one ';', such as "Automatic", keeps the default window. "200;450"
    // gives 0.2 V to 0.45 V.
    if (window.size() == 2) {
        const double from = readNumber(window[0]);
        const double to = readNumber(window[1]);
        if (std::isfinite(from) && std::isfinite(to)) {
            s.automaticWindow = false;
            s.windowFrom = from / 1000;
            s.windowTo = to / 1000;
        }
    }
    // Any text other than "raw" (in any case, with outer blanks trimmed) reads as smoothed.
    s.raw = t[static_cast<size_t>(AnalysisSetting::Points)].trimmed().compare(
                kRaw, Qt::CaseInsensitive) == 0;
    return s;
}

bool isDefaultAnalysisText(AnalysisSetting setting, const QString& text) {
    // Built once, on the first call, from the default settings.
    static const AnalysisSettingTexts defaults = analysisSettingTexts(AnalysisSettings{});
    return text == defaults[static_cast<size_t>(setting)];
}
