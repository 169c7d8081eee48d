#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/parameter_panel.h"
#include "app/run_progress_view.h"
#include "instrument/clock.h"
#include "support/bench_window.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Bench : BenchWindow {
    using BenchWindow::BenchWindow;
    RunProgressView& view() {
        return *w().findChild<RunProgressView*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QString statusLine() { return view().statusLine()->text(); }
    void runToEnd() {
        ASSERT_TRUE(processEventsUntil([this] { return !w().runInProgress(); }));
    }
};

} // namespace

TEST(RunProgressWindow, PlannedLengthFollowsTheFieldsInForce) {
    Bench b;
    ParameterPanel& p = *b.w().parameterPanel();
    EXPECT_EQ(p.plannedLengthLabel->text(), "2 cycles × 0.4 s = 0.8 s");
    p.cyclesEdit->setText("300");
    EXPECT_EQ(p.plannedLengthLabel->text(), "300 cycles × 0.4 s = 2 min 0 s");
    p.sweepSpeedEdit->setText("10");
    EXPECT_EQ(p.plannedLengthLabel->text(), "300 cycles × 4.0 s = 20 min 0 s");
    p.potMaxEdit->setText("40");
    EXPECT_EQ(p.plannedLengthLabel->text(), "300 cycles × 8.0 s = 40 min 0 s");
    // A field whose text is not in force leaves nothing to plan with.
    for (QLineEdit* e : {p.cyclesEdit, p.potMinEdit, p.potentialStepEdit}) {
        const QString kept = e->text();
        e->setText("1,5");
        EXPECT_TRUE(p.plannedLengthLabel->text().isEmpty()) << e->objectName().toStdString();
        e->setText(kept);
        EXPECT_FALSE(p.plannedLengthLabel->text().isEmpty());
    }
}

// 100 cycles of 0.4 s: the status line, the progress bar and the title
// agree throughout, and the caption stays the window's own.
TEST(RunProgressWindow, TimeLeftTitleAndBarDuringARunAndAfterAStop) {
    Bench b(benchIni({}, "Cycles=100\r\n"));
    MainWindow& w = b.w();
    w.startRun();
    EXPECT_EQ(b.statusLine(), "Cycle 1 of 100 · 0 % · 0:40 left");
    EXPECT_EQ(w.windowTitle(), "0 % — Morvane[*]");
    EXPECT_EQ(w.caption(), "Morvane");
    EXPECT_TRUE(b.view().progressBar()->isVisibleTo(&w));
    EXPECT_EQ(b.view().progressBar()->value(), 0);

    // Into cycle 3, as the line shows it; the bar and the title agree with
    // the line, and the time left with the cycle.
    static const QRegularExpression line("^Cycle (\\d+) of 100 · (\\d+) % · 0:(\\d\\d) left$");
    QRegularExpressionMatch shown;
    ASSERT_TRUE(processEventsUntil([&] {
        shown = line.match(b.statusLine());
        return !w.runInProgress() || (shown.hasMatch() && shown.captured(1).toInt() >= 3);
    }));
    ASSERT_TRUE(w.runInProgress());
    const int cycle = shown.captured(1).toInt();
    const int percent = shown.captured(2).toInt();
    const int left = shown.captured(3).toInt();
    EXPECT_EQ(b.view().progressBar()->value(), percent);
    EXPECT_EQ(w.windowTitle(), QString("%1 % — Morvane[*]").arg(percent));
    EXPECT_GE(percent, cycle - 1);
    EXPECT_LE(percent, cycle);
    EXPECT_GE(left, (100 - cycle) * 0.4);
    EXPECT_LE(left, (101 - cycle) * 0.4 + 1);

    w.stopRun();
    const MeasurementState& m = w.measurement();
    EXPECT_EQ(b.statusLine(), QString("Stopped by the operator in cycle %1 at point %2 of 41")
                                  .arg(m.cycleIndex)
                                  .arg(m.pointIndex));
    EXPECT_EQ(w.windowTitle(), "Morvane[*]");
    EXPECT_FALSE(b.view().progressBar()->isVisibleTo(&w));
    // The end line stays until the next run.
    processEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(b.statusLine().startsWith("Stopped by the operator"));
}

TEST(RunProgressWindow, TheEndLineOfAFinishedAndAFaultedRun) {
    {
        Bench b;
        b.w().startRun();
        b.runToEnd();
        EXPECT_EQ(b.statusLine(), "Run finished: 2 cycles, 81 points");
        EXPECT_EQ(b.w().windowTitle(), "Morvane[*]");
    }
    {
        Bench b(benchIni("Simulated timer stops after [ms]=300\r\n", "Cycles=100\r\n"));
        b.w().startRun();
        b.runToEnd();
        EXPECT_EQ(b.statusLine(), "Run stopped: the timer stopped counting");
        EXPECT_EQ(b.prompts->errors.size(), 1); // the full message as before
    }
}

// What screen readers reach of a run: the bar's value and name, the status
// line by its description (a name would hide its text).
TEST(RunProgressWindow, TheRunsTextsAreReachableByScreenReaders) {
    Bench b;
    MainWindow& w = b.w();
    w.startRun();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(b.view().progressBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), "Run progress");
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), b.view().progressBar()->value());
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(b.view().statusLine());
    EXPECT_EQ(line->text(QAccessible::Name), b.statusLine());
    EXPECT_EQ(line->text(QAccessible::Description), "Run status");
    b.runToEnd();
    EXPECT_EQ(line->text(QAccessible::Name), "Run finished: 2 cycles, 81 points");
}
