/*
 * Checks how branchTable and inputsTable turn one branch analysis into rows of quantity, value and
 * unit. It runs first with no experiment facts, then with area, permittivity, temperature and
 * reference given. It also checks how tablesText joins tables into tab-separated text.
 */
#include "analysis/analysis_table.h"

#include <gtest/gtest.h>

namespace {

// Joining value and unit with '|' lets one comparison check both, and a missing row reads
// "(absent)".
QString valueOf(const AnalysisTable& t, const QString& quantity) {
    for (const AnalysisRow& r : t.rows)
        if (r.quantity == quantity)
            return r.value + QLatin1Char('|') + r.unit;
    return QStringLiteral("(absent)");
}

// A straight Mott–Schottky line through E0 = 0.1 V of slope 1.4098e14.
BranchAnalysis straightLine() {
    Branch b;
    for (int i = 0; i < 50; ++i) {
        b.potentials.push_back(0.2 + 0.01 * i);
        // From 1/C² = slope·(E − 0.1) follows C = 1/sqrt(slope·(E − 0.1)); starting at 0.2 V keeps
        // every point clear of E0.
        b.capacitances.push_back(1 / std::sqrt(1.4098e14 * (b.potentials.back() - 0.1)));
    }
    return analyseBranch(b, AnalysisSettings{});
}

} // namespace

TEST(AnalysisTable, ResultsNameTheirUnitsTheReferenceAndTheFactsTheyNeed) {
    const BranchAnalysis a = straightLine();
    ASSERT_TRUE(a.fit);
    AnalysisShown shown;
    const AnalysisTable bare = branchTable(QStringLiteral("Forward"), a, {}, shown);
    EXPECT_EQ(valueOf(bare, QStringLiteral("E0 (intercept)")),
              QStringLiteral("100.00|mV vs reference"));
    // The positive slope of the line makes the type n.
    EXPECT_EQ(valueOf(bare, QStringLiteral("Carrier type")), QStringLiteral("n|"));
    // 25 °C when no temperature is given: kT/e = 25.69 mV.
    EXPECT_EQ(valueOf(bare, QString::fromUtf8("E_fb = E0 − kT/e")),
              QStringLiteral("74.31|mV vs reference"));
    EXPECT_EQ(valueOf(bare, QStringLiteral("Doping density")),
              QString::fromUtf8("needs the electrode area and the relative permittivity|cm⁻³"));
    // The bare table leaves the per-area rows out.
    EXPECT_EQ(valueOf(bare, QStringLiteral("Slope per area")), QStringLiteral("(absent)"));
    EXPECT_EQ(valueOf(inputsTable({}, shown), QStringLiteral("Temperature")),
              QString::fromUtf8("25|°C (not given, assumed)"));

    shown.facts.electrodeAreaCm2 = QStringLiteral("1");
    shown.facts.relativePermittivity = QStringLiteral("10");
    shown.facts.temperatureC = QStringLiteral("-73.15"); // 200 K
    shown.facts.referenceElectrode = QStringLiteral("Ag/AgCl (3 M KCl)");
    const AnalysisTable full = branchTable(QStringLiteral("Forward"), a, {}, shown);
    // Slope 1.4098e14, permittivity 10 and an area of 1 cm² are the check-vector pair that gives
    // 1e17 cm⁻³.
    EXPECT_EQ(valueOf(full, QStringLiteral("Doping density")), QString::fromUtf8("1e+17|cm⁻³"));
    // At 200 K, kT/e = 25.69 mV·200/298.15 ≈ 17.23 mV, and 100 − 17.23 gives 82.77 mV.
    EXPECT_EQ(valueOf(full, QString::fromUtf8("E_fb = E0 − kT/e")),
              QStringLiteral("82.77|mV vs Ag/AgCl (3 M KCl)"));
    EXPECT_EQ(valueOf(full, QStringLiteral("C_min per area")).section(QLatin1Char('|'), 1),
              QString::fromUtf8("µF/cm²"));

    shown.facts.electrodeAreaCm2.clear();
    // With only the area cleared, the doping row names just the area as missing.
    EXPECT_EQ(valueOf(branchTable({}, a, {}, shown), QStringLiteral("Doping density")),
              QString::fromUtf8("needs the electrode area|cm⁻³"));
}

TEST(AnalysisTable, TooFewPointsSaySoAndTheCopyIsTabSeparated) {
    // Two points are too few, so the branch is not analysed.
    const BranchAnalysis none = analyseBranch(Branch{{0, 1}, {1e-6, 2e-6}, 0}, {});
    EXPECT_FALSE(none.analysed);
    const AnalysisTable t = branchTable(QStringLiteral("Reverse"), none, {}, AnalysisShown{});
    ASSERT_EQ(t.rows.size(), 1u);
    // Each table gives its title line, then one line per row with three tab-separated fields, and
    // a blank line between tables. The too-few row has an empty value and unit, hence its two
    // trailing tabs.
    EXPECT_EQ(tablesText({AnalysisTable{QStringLiteral("A"), {{"x", "1", "mV"}}}, t}),
              QStringLiteral("A\nx\t1\tmV\n\nReverse\nToo few points to analyse\t\t\n"));
}
