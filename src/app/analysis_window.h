#pragma once

#include "analysis/analysis_table.h"
#include "analysis/branch_analysis.h"
#include "graph/curve_plot.h"
#include "measurement/experiment_facts.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

template <class Result> class LatestWork;

class MottSchottkyPlot;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

// Where the analysis window reads what it analyses: the measurement, the
// graph's choice of curves and smoothing, the capacitance unit shown and
// the experiment's facts (none until given).
struct AnalysisSource {
    std::function<const MeasurementState&()> measurement;
    std::function<PlotOptions()> plotOptions;
    std::function<double()> unitFactor;
    std::function<QString()> unitName;
    std::function<ExperimentFacts()> facts;
};

// The non-modal analysis window: the minimum, the peaks and the
// Mott–Schottky line of each branch of the cycle the main window shows,
// with the inputs that produced them. While it is visible it looks for new
// points a few times a second and analyses again only when the cycle
// changed. The analysis runs on a thread of its own, on a copy of the
// branches, so that a long one (the automatic Mott–Schottky window of a
// large cycle) never holds up the window thread while a run goes on.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(AnalysisSource source, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    void setFactsSource(std::function<ExperimentFacts()> facts);

    // Asks for a new analysis if anything it shows has changed; the results
    // appear once made (see analysing()).
    void refresh();
    // Analyses again now, on this thread, if anything it shows has changed:
    // for what needs the results at once (the printed report).
    void refreshNow();
    // Whether an analysis asked for is still being made.
    bool analysing() const;
    // The tables as tab-separated text with units, as Copy puts them on the
    // clipboard.
    QString tablesText() const;
    // The tables of the last analysis (refresh first for those of now).
    const std::vector<AnalysisTable>& tables() const { return tables_; }
    void copyTables();

    AnalysisSettings settings() const;
    void setSettings(const AnalysisSettings& settings);
    // The cycle analysed last (0: none).
    int cycle() const { return cycle_; }

    // How often a visible window looks for new points.
    static constexpr int kRefreshMilliseconds = 250;

signals:
    // New results are shown.
    void analysed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void settingsChanged();
    void windowTyped();
    void windowDragged(double from, double to);
    void showTable(QTableWidget* view, const AnalysisTable& table);

    // What an analysis is made from: an analysis is asked for only when one
    // of these changes.
    struct Made {
        int cycle = 0;
        CycleBranches branches;
        AnalysisSettings settings;
        double unitFactor = 0;
        QString unitName;
        ExperimentFacts facts;
        int plotBranch = 0;
        long serial = 0; // in the order asked for; not compared

        // The same question, but for the points (which grow during a run).
        bool sameButPoints(const Made& o) const {
            return cycle == o.cycle && settings == o.settings && unitFactor == o.unitFactor &&
                   unitName == o.unitName && facts == o.facts && plotBranch == o.plotBranch;
        }
        bool operator==(const Made& o) const { return sameButPoints(o) && branches == o.branches; }
    };
    // What an analysis found.
    struct Answer {
        Made question;
        BranchAnalysis forward;
        BranchAnalysis reverse;
    };
    Made question();
    static Answer answer(Made question);
    void answered(Answer answer);
    void showAnswer(const Answer& answer);

    AnalysisSource source_;
    QTimer* timer_;
    QLabel* cycleLabel_;
    QLabel* emptyLabel_;
    QCheckBox* rawCheck_;
    QSpinBox* halfWidthEdit_;
    QDoubleSpinBox* prominenceEdit_;
    QCheckBox* automaticCheck_;
    QLineEdit* fromEdit_;
    QLineEdit* toEdit_;
    QComboBox* plotBranchBox_;
    QTableWidget* inputsView_;
    QTableWidget* forwardView_;
    QTableWidget* reverseView_;
    MottSchottkyPlot* plot_;
    QPushButton* copyButton_;
    QWidget* results_;

    // What the shown results were made from, and what was asked for last.
    std::optional<Made> made_;
    std::optional<Made> asked_;
    long serial_ = 0;
    std::unique_ptr<LatestWork<Answer>> work_;
    std::vector<AnalysisTable> tables_;
    int cycle_ = 0;
};
