/*
 * Shows the analysis of one measurement cycle: an inputs table, a results table for each branch,
 * and a Mott–Schottky plot of one chosen branch. Each refresh gathers a question (Made) from the
 * source's measurement, plot options, units, facts and the window's own controls. Questions equal
 * to the shown one (made_) or the pending one (asked_) are not resubmitted. Other questions are
 * answered at once when neither branch has enough points, and otherwise through the LatestWork
 * helper. Each question carries a rising serial, and answered uses it to drop answers older than
 * what is shown. A timer repeats the refresh while the window is visible.
 */
#include "app/analysis_window.h"

#include "analysis/branches.h"
#include "app/mott_schottky_plot.h"
#include "core/latest_work.h"
#include "core/number_reader.h"
#include "graph/smoothing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

AnalysisWindow::AnalysisWindow(AnalysisSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("Analysis"));
    buildControls();
    // Finished analyses come back through this callback to answered, which decides whether they
    // are still worth showing.
    work_ =
        std::make_unique<LatestWork<Answer>>(this, [this](Answer a) { answered(std::move(a)); });
    // The timer is only started in showEvent and stopped in hideEvent, so periodic refreshes
    // happen only while the window is visible.
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMilliseconds);
    connect(timer_, &QTimer::timeout, this, &AnalysisWindow::refresh);
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    cycleLabel_ = new QLabel(this);
    cycleLabel_->setObjectName(QStringLiteral("AnalysisCycleLabel"));
    cycleLabel_->setWordWrap(true);
    layout->addWidget(cycleLabel_);

    auto* settingsRow = new QHBoxLayout;
    rawCheck_ = new QCheckBox(tr("Analyse the &raw points"), this);
    rawCheck_->setObjectName(QStringLiteral("AnalysisRawCheck"));
    rawCheck_->setToolTip(tr("Without the smoothing the graph applies"));
    settingsRow->addWidget(rawCheck_);
    auto* halfWidthLabel = new QLabel(tr("Parabola half &width (steps):"), this);
    halfWidthEdit_ = new QSpinBox(this);
    halfWidthEdit_->setObjectName(QStringLiteral("AnalysisHalfWidthEdit"));
    halfWidthEdit_->setRange(1, 1000);
    halfWidthEdit_->setValue(kDefaultHalfWidth);
    halfWidthEdit_->setAccessibleName(tr("Parabola half width in steps"));
    halfWidthLabel->setBuddy(halfWidthEdit_);
    settingsRow->addWidget(halfWidthLabel);
    settingsRow->addWidget(halfWidthEdit_);
    auto* prominenceLabel = new QLabel(tr("Peak &prominence (% of range):"), this);
    prominenceEdit_ = new QDoubleSpinBox(this);
    prominenceEdit_->setObjectName(QStringLiteral("AnalysisProminenceEdit"));
    prominenceEdit_->setRange(0.1, 100);
    prominenceEdit_->setDecimals(1);
    prominenceEdit_->setValue(kDefaultProminencePercent);
    prominenceEdit_->setAccessibleName(tr("Peak prominence in percent of the branch's range"));
    prominenceLabel->setBuddy(prominenceEdit_);
    settingsRow->addWidget(prominenceLabel);
    settingsRow->addWidget(prominenceEdit_);
    settingsRow->addStretch();
    layout->addLayout(settingsRow);

    emptyLabel_ = new QLabel(this);
    emptyLabel_->setObjectName(QStringLiteral("AnalysisEmptyLabel"));
    emptyLabel_->setWordWrap(true);
    layout->addWidget(emptyLabel_);

    results_ = new QWidget(this);
    auto* resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    auto* tables = new QHBoxLayout;
    // Builds a read-only three-column table (quantity, value, unit) in the results area and adds
    // it to the row of tables.
    auto table = [this, tables](const char* name, const QString& accessible) {
        auto* t = new QTableWidget(0, 3, results_);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(accessible);
        t->setHorizontalHeaderLabels({tr("Quantity"), tr("Value"), tr("Unit")});
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tables->addWidget(t);
        return t;
    };
    inputsView_ = table("AnalysisInputsTable", tr("Inputs of the analysis"));
    forwardView_ = table("AnalysisForwardTable", tr("Forward branch results"));
    reverseView_ = table("AnalysisReverseTable", tr("Reverse branch results"));
    resultsLayout->addLayout(tables, 1);

    auto* msRow = new QHBoxLayout;
    auto* branchLabel = new QLabel(tr("Mott–Schottky plot of the &branch:"), results_);
    plotBranchBox_ = new QComboBox(results_);
    plotBranchBox_->setObjectName(QStringLiteral("AnalysisPlotBranchBox"));
    plotBranchBox_->addItems({tr("Forward"), tr("Reverse")});
    plotBranchBox_->setAccessibleName(tr("Branch shown in the Mott–Schottky plot"));
    branchLabel->setBuddy(plotBranchBox_);
    msRow->addWidget(branchLabel);
    msRow->addWidget(plotBranchBox_);
    automaticCheck_ = new QCheckBox(tr("A&utomatic"), results_);
    automaticCheck_->setObjectName(QStringLiteral("AnalysisAutomaticCheck"));
    // Automatic starts ticked, and settings() falls back to it whenever the typed limits cannot be
    // read.
    automaticCheck_->setChecked(true);
    automaticCheck_->setToolTip(
        tr("The window of at least max(10, 20 % of the branch) points with the highest R²"));
    msRow->addWidget(automaticCheck_);
    auto* fromLabel = new QLabel(tr("Window &from (mV):"), results_);
    fromEdit_ = new QLineEdit(results_);
    fromEdit_->setObjectName(QStringLiteral("AnalysisWindowFromEdit"));
    fromEdit_->setAccessibleName(tr("Mott–Schottky window from, in millivolts"));
    fromLabel->setBuddy(fromEdit_);
    auto* toLabel = new QLabel(tr("&to (mV):"), results_);
    toEdit_ = new QLineEdit(results_);
    toEdit_->setObjectName(QStringLiteral("AnalysisWindowToEdit"));
    toEdit_->setAccessibleName(tr("Mott–Schottky window to, in millivolts"));
    toLabel->setBuddy(toEdit_);
    msRow->addWidget(fromLabel);
    msRow->addWidget(fromEdit_);
    msRow->addWidget(toLabel);
    msRow->addWidget(toEdit_);
    msRow->addStretch();
    resultsLayout->addLayout(msRow);
    plot_ = new MottSchottkyPlot(results_);
    resultsLayout->addWidget(plot_, 1);
    layout->addWidget(results_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    copyButton_ = new QPushButton(tr("&Copy"), this);
    copyButton_->setObjectName(QStringLiteral("AnalysisCopyButton"));
    copyButton_->setToolTip(tr("Copies the tables as tab-separated text with units"));
    buttons->addWidget(copyButton_);
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("AnalysisCloseButton"));
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    // Every settings control leads to a refresh. The window edits instead go through windowTyped,
    // which also unticks Automatic.
    connect(rawCheck_, &QCheckBox::toggled, this, &AnalysisWindow::settingsChanged);
    connect(halfWidthEdit_, &QSpinBox::valueChanged, this, &AnalysisWindow::settingsChanged);
    connect(prominenceEdit_, &QDoubleSpinBox::valueChanged, this, &AnalysisWindow::settingsChanged);
    connect(automaticCheck_, &QCheckBox::toggled, this, &AnalysisWindow::settingsChanged);
    connect(plotBranchBox_, &QComboBox::currentIndexChanged, this,
            &AnalysisWindow::settingsChanged);
    connect(fromEdit_, &QLineEdit::editingFinished, this, &AnalysisWindow::windowTyped);
    connect(toEdit_, &QLineEdit::editingFinished, this, &AnalysisWindow::windowTyped);
    connect(plot_, &MottSchottkyPlot::windowDragged, this, &AnalysisWindow::windowDragged);
    connect(copyButton_, &QPushButton::clicked, this, &AnalysisWindow::copyTables);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 600);
}

// Replaces the function that supplies the experiment facts and refreshes at once, so that the
// tables pick up the new facts.
void AnalysisWindow::setFactsSource(std::function<ExperimentFacts()> facts) {
    source_.facts = std::move(facts);
    refresh();
}

AnalysisSettings AnalysisWindow::settings() const {
    AnalysisSettings s;
    s.halfWidth = halfWidthEdit_->value();
    s.prominencePercent = prominenceEdit_->value();
    s.raw = rawCheck_->isChecked();
    s.automaticWindow = automaticCheck_->isChecked();
    // The edits hold millivolts. For example, "-250" and "400" become a window of -0.25 V to 0.4 V
    // below.
    const double from = readNumber(fromEdit_->text());
    const double to = readNumber(toEdit_->text());
    // A typed window the reader cannot take leaves the automatic one.
    if (!s.automaticWindow && std::isfinite(from) && std::isfinite(to)) {
        s.windowFrom = from / 1000;
        s.windowTo = to / 1000;
    } else {
        s.automaticWindow = true;
    }
    return s;
}

void AnalysisWindow::setSettings(const AnalysisSettings& s) {
    // With these four controls blocked, setting them triggers no refreshes, and the one refresh
    // happens in settingsChanged at the end. The branch box is not touched here.
    const QSignalBlocker b1(rawCheck_), b2(halfWidthEdit_), b3(prominenceEdit_),
        b4(automaticCheck_);
    rawCheck_->setChecked(s.raw);
    halfWidthEdit_->setValue(s.halfWidth);
    prominenceEdit_->setValue(s.prominencePercent);
    automaticCheck_->setChecked(s.automaticWindow);
    // In automatic mode the edits keep their text, and showAnswer later writes the automatic
    // window into them.
    if (!s.automaticWindow) {
        fromEdit_->setText(QString::number(s.windowFrom * 1000, 'g', 6));
        toEdit_->setText(QString::number(s.windowTo * 1000, 'g', 6));
    }
    settingsChanged();
}

void AnalysisWindow::settingsChanged() {
    refresh();
}

void AnalysisWindow::windowTyped() {
    // Nothing happens until both limits hold text, so finishing only the first edit leaves the
    // automatic window in place.
    if (fromEdit_->text().trimmed().isEmpty() || toEdit_->text().trimmed().isEmpty())
        return;
    // The blocker keeps the toggle from calling settingsChanged, so this path refreshes only once.
    const QSignalBlocker block(automaticCheck_);
    automaticCheck_->setChecked(false);
    refresh();
}

void AnalysisWindow::windowDragged(double from, double to) {
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    // The plot reports volts, while the edits take millivolts with one decimal: 0.12345 V becomes
    // "123.5".
    fromEdit_->setText(QString::number(from * 1000, 'f', 1));
    toEdit_->setText(QString::number(to * 1000, 'f', 1));
    windowTyped();
}

// Gathers everything one analysis depends on. Any source function that is missing falls back to
// nanofarads and empty experiment facts.
AnalysisWindow::Made AnalysisWindow::question() {
    const MeasurementState& m = source_.measurement();
    const PlotOptions options = source_.plotOptions();
    Made now;
    now.settings = settings();
    now.cycle = analysedCycle(m, options.curves.selection, options.curves.selectedCycle);
    // A damping of 0 skips smoothing, so raw mode analyses the points as measured.
    const double damping =
        now.settings.raw ? 0
                         : smoothingFactor(options.dampingText, options.dampingUnit, m.pointPeriod);
    now.branches = splitCycle(m, now.cycle, damping);
    now.unitFactor = source_.unitFactor ? source_.unitFactor() : 1e-9;
    now.unitName = source_.unitName ? source_.unitName() : QStringLiteral("nF");
    now.facts = source_.facts ? source_.facts() : ExperimentFacts{};
    now.plotBranch = plotBranchBox_->currentIndex();
    return now;
}

// Runs the analysis of both branches on the question passed in, without touching the controls, so
// it can run as deferred work. The question travels with the answer so that answered can judge its
// age.
AnalysisWindow::Answer AnalysisWindow::answer(Made question) {
    Answer a;
    a.forward = analyseBranch(question.branches.forward, question.settings);
    a.reverse = analyseBranch(question.branches.reverse, question.settings);
    a.question = std::move(question);
    return a;
}

void AnalysisWindow::refresh() {
    if (!source_.measurement || !source_.plotOptions)
        return;
    Made now = question();
    if (made_ && *made_ == now) {
        // Back to what is shown: an answer still on its way is stale.
        asked_ = made_;
        return;
    }
    // The same question is already on its way, and sending it again would only repeat the work.
    if (asked_ && *asked_ == now)
        return;
    // Serials rise with every question sent, and answered compares them to drop answers older than
    // what is shown.
    now.serial = ++serial_;
    asked_ = now;
    if (now.branches.forward.size() < kMinAnalysedPoints &&
        now.branches.reverse.size() < kMinAnalysedPoints) {
        // Nothing to analyse: the plain sentence at once.
        showAnswer(answer(std::move(now)));
        return;
    }
    // The job carries its own copy of the question, so later changes to the controls do not alter
    // it.
    work_->request([now = std::move(now)]() mutable { return answer(std::move(now)); });
}

// Answers on the spot instead of deferring the work. Unlike refresh, it ignores a pending question
// and only skips when the shown answer already matches.
void AnalysisWindow::refreshNow() {
    if (!source_.measurement || !source_.plotOptions)
        return;
    Made now = question();
    if (made_ && *made_ == now)
        return;
    now.serial = ++serial_;
    asked_ = now;
    showAnswer(answer(std::move(now)));
}

bool AnalysisWindow::analysing() const {
    return work_->busy();
}

void AnalysisWindow::answered(Answer a) {
    // The answer to the latest question is shown; so is one to an earlier
    // question that differs from it only in the points, newer than what is
    // shown: during a run each analysis may take longer than the run takes
    // to add points, and the window must not stand still meanwhile. Any
    // other answer is stale.
    if (made_ && a.question.serial <= made_->serial)
        return;
    const bool latest = asked_ && a.question.serial == asked_->serial;
    // An older answer still passes when it differs from the latest question only in its points, so
    // a running measurement keeps updating.
    if (!latest && !(asked_ && a.question.sameButPoints(*asked_)))
        return;
    showAnswer(a);
}

void AnalysisWindow::showAnswer(const Answer& answer) {
    const Made& now = answer.question;
    const BranchAnalysis& forward = answer.forward;
    const BranchAnalysis& reverse = answer.reverse;
    cycle_ = now.cycle;
    AnalysisShown shown;
    shown.facts = now.facts;
    // A unit factor that is not positive falls back to nanofarads.
    shown.unitFactor = now.unitFactor > 0 ? now.unitFactor : 1e-9;
    shown.unitName = now.unitName;
    // The tables are kept in tables_ so that Copy reproduces exactly what is on screen.
    tables_ = {inputsTable(now.settings, shown),
               branchTable(tr("Forward branch"), forward, now.settings, shown),
               branchTable(tr("Reverse branch"), reverse, now.settings, shown)};
    tables_[0].title = tr("Cycle %1: inputs").arg(now.cycle);

    // If neither branch was analysed, the results area is hidden and the sentence about too few
    // points is shown in its place.
    const bool any = forward.analysed || reverse.analysed;
    cycleLabel_->setText(
        tr("Cycle %1. In a dilute symmetric electrolyte the potential of the capacitance minimum "
           "estimates the potential of zero charge.")
            .arg(now.cycle));
    emptyLabel_->setText(any ? QString()
                             : tr("Cycle %1 has too few points to analyse: each branch needs at "
                                  "least %2.")
                                   .arg(now.cycle)
                                   .arg(kMinAnalysedPoints));
    emptyLabel_->setVisible(!any);
    results_->setVisible(any);
    copyButton_->setEnabled(any);
    showTable(inputsView_, tables_[0]);
    showTable(forwardView_, tables_[1]);
    showTable(reverseView_, tables_[2]);
    // Index 1 of the branch box is Reverse, and any other index plots the forward branch.
    const BranchAnalysis& plotted = now.plotBranch == 1 ? reverse : forward;
    plot_->showPlot(plotted.mottSchottky, plotted.fit);
    if (now.settings.automaticWindow && plotted.fit) {
        // The automatic window is shown in the typed limits' place.
        const QSignalBlocker b1(fromEdit_), b2(toEdit_);
        // The window is written as millivolts with one decimal, the same format windowDragged
        // uses.
        fromEdit_->setText(QString::number(plotted.fit->from * 1000, 'f', 1));
        toEdit_->setText(QString::number(plotted.fit->to * 1000, 'f', 1));
    }
    // Recording the question only after showing it makes this answer the one later questions and
    // answers are compared against.
    made_ = now;
    emit analysed();
}

// Setting the row count drops the rows beyond the new size. Existing items are reused and missing
// ones created, so each refresh does not rebuild the whole table.
void AnalysisWindow::showTable(QTableWidget* view, const AnalysisTable& table) {
    view->setRowCount(static_cast<int>(table.rows.size()));
    view->setAccessibleDescription(table.title);
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        const AnalysisRow& row = table.rows[static_cast<size_t>(r)];
        const QString cells[] = {row.quantity, row.value, row.unit};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = view->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                view->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

QString AnalysisWindow::tablesText() const {
    // The global function is named explicitly, because the bare name would call this member again.
    return ::tablesText(tables_);
}

void AnalysisWindow::copyTables() {
    QApplication::clipboard()->setText(tablesText());
}

void AnalysisWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A refresh on showing brings the window up to date at once instead of after the first timer
    // interval.
    refresh();
    timer_->start();
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
    // Stopping the timer ends periodic refreshes, but an answer already requested can still arrive
    // through answered.
    timer_->stop();
    QWidget::hideEvent(event);
}
