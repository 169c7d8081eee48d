#pragma once

#include "analysis/branch_analysis.h"
#include "measurement/experiment_facts.h"

#include <QString>
#include <QStringList>
#include <vector>

// One line of the analysis tables: what, its value, its unit.
struct AnalysisRow {
    QString quantity;
    QString value;
    QString unit;
};

struct AnalysisTable {
    QString title;
    std::vector<AnalysisRow> rows;
};

// How the results are shown: capacitances in the main window's unit
// (`unitFactor` farads per unit, named `unitName`), potentials in mV against
// the reference electrode of the facts.
struct AnalysisShown {
    ExperimentFacts facts;
    double unitFactor = 1e-9;
    QString unitName = QStringLiteral("nF");
};

// "vs <reference electrode>", or "vs reference" when the facts name none.
QString referenceText(const ExperimentFacts& facts);

// The inputs that produced the results: temperature (and whether it was
// assumed), area, permittivity, reference electrode, and the settings.
AnalysisTable inputsTable(const AnalysisSettings& settings, const AnalysisShown& shown);

// The results of one branch, titled `title`.
AnalysisTable branchTable(const QString& title, const BranchAnalysis& a,
                          const AnalysisSettings& settings, const AnalysisShown& shown);

// The rows of a table as single texts: quantity, value and unit, blank
// between them, those empty left out.
QStringList tableItems(const AnalysisTable& table);

// The tables as tab-separated text: each table's title on a line of its
// own, then one line per row (quantity, value, unit), a blank line between
// tables.
QString tablesText(const std::vector<AnalysisTable>& tables);
