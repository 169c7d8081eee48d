/*
 * Turns the experiment facts, the analysis settings and one branch's findings into titled tables
 * of quantity, value and unit texts, then flattens tables into list items or tab-separated text.
 * inputsTable and branchTable both read the facts through AnalysisShown, so the temperature, area,
 * permittivity and reference wording agree between the inputs and the results. Numbers that are
 * not finite show as a dash. Potentials are shown in millivolts, and capacitances in the shown
 * unit and, when an area is given, per square centimetre.
 */
#include "analysis/analysis_table.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Every visible text goes through the "Analysis" translation context, so the table's words are
// translated as one group.
QString tr(const char* text) {
    return QCoreApplication::translate("Analysis", text);
}

// Six significant digits, fixed or exponent form, whichever is shorter; infinity or NaN becomes a
// dash rather than "nan".
QString number(double v, int digits = 6) {
    if (!std::isfinite(v))
        return QStringLiteral("—");
    return QString::number(v, 'g', digits);
}

// Volts to millivolts with two decimals: 0.4123 V gives "412.30". NaN, such as the flat-band
// potential of a zero slope, shows as a dash.
QString millivolts(double volts) {
    if (!std::isfinite(volts))
        return QStringLiteral("—");
    return QString::number(volts * 1000, 'f', 2);
}

// The temperature the calculations use is the given one, or kDefaultTemperatureC when the facts
// give none; inputsTable states which of the two it was.
double temperatureOf(const ExperimentFacts& facts) {
    return temperatureC(facts).value_or(kDefaultTemperatureC);
}

} // namespace

// A blank or whitespace-only electrode name counts as none.
QString referenceText(const ExperimentFacts& facts) {
    const QString ref = facts.referenceElectrode.trimmed();
    if (ref.isEmpty())
        return tr("vs reference");
    return tr("vs %1").arg(ref);
}

AnalysisTable inputsTable(const AnalysisSettings& s, const AnalysisShown& shown) {
    AnalysisTable t;
    t.title = tr("Inputs");
    // The optional decides only the unit text, while the value always comes from temperatureOf, so
    // an assumed temperature still shows its number.
    const auto temperature = temperatureC(shown.facts);
    t.rows.push_back({tr("Temperature"), number(temperatureOf(shown.facts)),
                      temperature ? QStringLiteral("°C") : tr("°C (not given, assumed)")});
    const auto area = electrodeAreaCm2(shown.facts);
    t.rows.push_back({tr("Electrode area"), area ? number(*area) : tr("not given"),
                      area ? QStringLiteral("cm²") : QString()});
    const auto permittivity = relativePermittivity(shown.facts);
    t.rows.push_back({tr("Relative permittivity"),
                      permittivity ? number(*permittivity) : tr("not given"), QString()});
    // The reference wording is this row's value, so every later mV row can be read against it.
    t.rows.push_back({tr("Potentials"), referenceText(shown.facts), tr("mV")});
    t.rows.push_back({tr("Parabola half width W"), QString::number(s.halfWidth), tr("steps")});
    t.rows.push_back(
        {tr("Peak prominence P"), number(s.prominencePercent), tr("% of the branch's range")});
    t.rows.push_back({tr("Points analysed"), s.raw ? tr("raw") : tr("smoothed"), QString()});
    return t;
}

AnalysisTable branchTable(const QString& title, const BranchAnalysis& a, const AnalysisSettings&,
                          const AnalysisShown& shown) {
    AnalysisTable t;
    t.title = title;
    // A branch below kMinAnalysedPoints gets this single row; its other fields hold only defaults.
    if (!a.analysed) {
        t.rows.push_back({tr("Too few points to analyse"), QString(), QString()});
        return t;
    }
    // Unit text for every absolute potential row, e.g. "mV vs reference" when no electrode is
    // named.
    const QString mv = tr("mV %1").arg(referenceText(shown.facts));
    const auto area = electrodeAreaCm2(shown.facts);
    const auto permittivity = relativePermittivity(shown.facts);
    // Adds a capacitance in the shown unit and, when an area is known, per cm², where farads / cm²
    // × 1e6 gives µF/cm². For example, 2e-9 F on 0.5 cm² shows as 2 nF and 0.004 µF/cm².
    auto capacitanceRows = [&](const QString& name, double farads) {
        t.rows.push_back({name, number(farads / shown.unitFactor), shown.unitName});
        if (area)
            t.rows.push_back({tr("%1 per area").arg(name), number(farads / *area * 1e6),
                              QStringLiteral("µF/cm²")});
    };

    if (a.minimum) {
        t.rows.push_back({tr("E_min"), millivolts(a.minimum->potential), mv});
        capacitanceRows(tr("C_min"), a.minimum->capacitance);
        t.rows.push_back(
            {tr("Minimum"),
             a.minimum->atEdge ? tr("at the edge of the sweep") : tr("inside the sweep"),
             QString()});
    }

    if (a.peaks.empty())
        t.rows.push_back({tr("Peaks"), tr("none"), QString()});
    // Peaks are numbered from 1 in the order findPeaks returns them.
    for (size_t i = 0; i < a.peaks.size(); ++i) {
        const Peak& p = a.peaks[i];
        const QString name = tr("Peak %1").arg(i + 1);
        t.rows.push_back({tr("%1 E_peak").arg(name), millivolts(p.potential), mv});
        capacitanceRows(tr("%1 height").arg(name), p.height);
        // FWHM is a potential difference, so its unit is plain mV without the reference.
        t.rows.push_back({tr("%1 FWHM").arg(name), millivolts(p.fwhm), tr("mV")});
        // Charge per cm² when the area is known, otherwise the total charge in coulombs.
        if (area)
            t.rows.push_back({tr("%1 charge").arg(name), number(p.charge / *area), tr("C/cm²")});
        else
            t.rows.push_back({tr("%1 charge").arg(name), number(p.charge), tr("C")});
    }

    // Without a fit the table ends here, so no slope, flat-band or doping rows appear.
    if (!a.fit) {
        t.rows.push_back(
            {tr("Mott–Schottky"), tr("no line: too few points in the window"), QString()});
        return t;
    }
    const MottSchottkyFit& f = *a.fit;
    t.rows.push_back(
        {f.automatic ? tr("Mott–Schottky window (automatic)") : tr("Mott–Schottky window"),
         tr("%1 to %2").arg(millivolts(f.from), millivolts(f.to)), mv});
    t.rows.push_back({tr("Points in the window"), QString::number(f.line.points), QString()});
    t.rows.push_back({tr("Slope"), number(f.line.slope), QStringLiteral("F⁻² V⁻¹")});
    // Multiplying by the area squared gives the slope for capacitance per cm²: 1e16 F⁻² V⁻¹ on 0.5
    // cm² gives 2.5e15.
    if (area)
        t.rows.push_back({tr("Slope per area"), number(f.line.slope * *area * *area),
                          QStringLiteral("cm⁴ F⁻² V⁻¹")});
    // E0 is where the line reaches 1/C² = 0. For a zero slope it is NaN and shows as a dash.
    t.rows.push_back({tr("E0 (intercept)"), millivolts(f.intercept), mv});
    t.rows.push_back({tr("Carrier type"),
                      f.type == CarrierType::N   ? tr("n")
                      : f.type == CarrierType::P ? tr("p")
                                                 : tr("none (slope 0)"),
                      QString()});
    const double temperature = temperatureOf(shown.facts);
    // The label follows the carrier type, as flatBandPotential does: p adds kT/e, while n
    // subtracts it.
    t.rows.push_back({f.type == CarrierType::P ? tr("E_fb = E0 + kT/e") : tr("E_fb = E0 − kT/e"),
                      millivolts(flatBandPotential(f, temperature)), mv});
    // Doping needs both the area and the permittivity, and the text names whichever are missing. A
    // zero slope gives a dash because no carrier type applies. Otherwise the value is shown with
    // five digits.
    QString doping;
    if (!area && !permittivity)
        doping = tr("needs the electrode area and the relative permittivity");
    else if (!area)
        doping = tr("needs the electrode area");
    else if (!permittivity)
        doping = tr("needs the relative permittivity");
    else if (f.type == CarrierType::None)
        doping = QStringLiteral("—");
    else
        doping = number(dopingDensityPerCm3(f.line.slope, *permittivity, *area), 5);
    t.rows.push_back({tr("Doping density"), doping, QStringLiteral("cm⁻³")});
    // R² always shows six decimals, so fits close to 1 stay distinguishable.
    t.rows.push_back({tr("R²"), QString::number(f.line.r2, 'f', 6), QString()});
    return t;
}

// One text per row for list views; empty parts are dropped so no doubled blanks appear, as in the
// "Peaks none" row.
QStringList tableItems(const AnalysisTable& table) {
    QStringList items;
    for (const AnalysisRow& r : table.rows) {
        QStringList parts;
        for (const QString& part : {r.quantity, r.value, r.unit})
            if (!part.isEmpty())
                parts << part;
        items << parts.join(u' ');
    }
    return items;
}

QString tablesText(const std::vector<AnalysisTable>& tables) {
    QString text;
    for (size_t i = 0; i < tables.size(); ++i) {
        // The newline added before every table but the first leaves one blank line between tables.
        if (i > 0)
            text += QLatin1Char('\n');
        text += tables[i].title + QLatin1Char('\n');
        for (const AnalysisRow& r : tables[i].rows)
            text += r.quantity + QLatin1Char('\t') + r.value + QLatin1Char('\t') + r.unit +
                    QLatin1Char('\n');
    }
    return text;
}
