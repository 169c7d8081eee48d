#include "app/analysis_window.h"
#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "graph/curve_plot.h"
#include "instrument/clock.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Cycles of 0 .. `potMax` .. 0 mV in 1 mV steps on the simulated bench, on
// a virtual clock.
struct Bench {
    explicit Bench(const QByteArray& potMax = "20", const QByteArray& cycles = "2") {
        dir.writeIni(
            "[Instruments]\r\nPort driver=simulated\r\n[Setup]\r\nP min=0\r\nP max=" + potMax +
            "\r\nPotential step=1\r\nSweep speed=100\r\nCycles=" + cycles + "\r\n");
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        w().setPrompts(std::make_unique<RecordingPrompts>());
    }
    MainWindow& w() { return *windows->mainWindow; }
    AnalysisWindow& analysis() { return *w().analysisWindow(); }
    QTableWidget* table(const char* name) {
        return analysis().findChild<QTableWidget*>(QString::fromLatin1(name));
    }
    // The value of the row `quantity` of a table; empty when it has none.
    QString value(const char* tableName, const QString& quantity) {
        QTableWidget* t = table(tableName);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == quantity)
                return t->item(r, 1)->text();
        return {};
    }
    static int recorded(const MeasurementState& m) {
        int n = 0;
        forEachRecordedPoint(m, [&](int, int, double) { ++n; });
        return n;
    }

    TempProgramDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
};

} // namespace

TEST(AnalysisWindow, OpensFromTheSetupMenuAndShowsTheCycleBeingMeasured) {
    Bench b("200", "1");
    MainWindow& w = b.w();
    EXPECT_EQ(w.windowActions()->analysisAction->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    w.windowActions()->analysisAction->trigger();
    AnalysisWindow& a = b.analysis();
    ASSERT_TRUE(a.isVisible());
    EXPECT_FALSE(a.isModal());
    // Nothing measured yet: a plain sentence, no tables.
    auto* empty = a.findChild<QLabel*>(QStringLiteral("AnalysisEmptyLabel"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(empty->text().contains(QStringLiteral("too few points")));

    // A stop in the reverse branch of the one cycle: the window's timer
    // shows what was measured, the reverse branch once it holds enough.
    w.startRun();
    ASSERT_TRUE(processEventsUntil([&] { return Bench::recorded(w.measurement()) >= 205; }));
    w.stopRun();
    ASSERT_TRUE(processEventsUntil([&] { return !w.runInProgress(); }));
    ASSERT_TRUE(
        processEventsUntil([&] { return !b.value("AnalysisForwardTable", "E_min").isEmpty(); }));
    EXPECT_EQ(a.cycle(), 1);
    EXPECT_FALSE(empty->isVisible());
    const int reversePoints = recordedColumns(w.measurement(), 1) - 201;
    EXPECT_EQ(b.table("AnalysisReverseTable")->item(0, 0)->text() ==
                  QStringLiteral("Too few points to analyse"),
              reversePoints < kMinAnalysedPoints)
        << reversePoints;
}

TEST(AnalysisWindow, FollowsTheSelectedCycleAndCopiesItsTables) {
    Bench b;
    MainWindow& w = b.w();
    w.showAnalysis();
    AnalysisWindow& a = b.analysis();
    w.startRun();
    ASSERT_TRUE(processEventsUntil([&] { return !w.runInProgress(); }));

    // The whole run: both branches of the last cycle.
    a.refresh();
    EXPECT_EQ(a.cycle(), 2);
    const QString eMin = b.value("AnalysisForwardTable", "E_min");
    EXPECT_FALSE(eMin.isEmpty());
    EXPECT_FALSE(b.value("AnalysisReverseTable", "E_min").isEmpty());
    EXPECT_EQ(b.value("AnalysisInputsTable", "Potentials"), QStringLiteral("vs reference"));

    // The graph shows cycle 1 alone: so does the analysis.
    w.parameterPanel()->selectedCycle->setValue(1);
    w.parameterPanel()->graphSelection->setItemIndex(
        static_cast<int>(CurveSelection::SelectedCycle));
    a.refresh();
    EXPECT_EQ(a.cycle(), 1);
    EXPECT_TRUE(a.tablesText().startsWith(QStringLiteral("Cycle 1: inputs\n")));

    // Copy puts the three tables on the clipboard, tab-separated with units.
    a.findChild<QPushButton*>(QStringLiteral("AnalysisCopyButton"))->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, a.tablesText());
    EXPECT_TRUE(copied.contains(QStringLiteral("\nForward branch\nE_min\t")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\tmV vs reference\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\nReverse branch\n")));

    // The facts, once given, name the reference and the temperature.
    a.setFactsSource([] {
        ExperimentFacts f;
        f.referenceElectrode = QStringLiteral("Ag/AgCl (3 M KCl)");
        f.temperatureC = QStringLiteral("30");
        return f;
    });
    EXPECT_EQ(b.value("AnalysisInputsTable", "Temperature"), QStringLiteral("30"));
    EXPECT_TRUE(a.tablesText().contains(QStringLiteral("\tmV vs Ag/AgCl (3 M KCl)\n")));

    // The raw points instead of the smoothed ones are a setting of the window.
    a.findChild<QCheckBox*>(QStringLiteral("AnalysisRawCheck"))->setChecked(true);
    EXPECT_TRUE(a.settings().raw);
    EXPECT_EQ(b.value("AnalysisInputsTable", "Points analysed"), QStringLiteral("raw"));
}

TEST(AnalysisWindow, EveryControlHasANameForAssistiveTools) {
    Bench b;
    b.w().showAnalysis();
    for (QWidget* c : b.analysis().findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&b.analysis()) || c->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QAbstractScrollArea*>(c->parentWidget()) ||
            c->objectName().startsWith("qt_"))
            continue;
        const bool named =
            !c->accessibleName().isEmpty() || (qobject_cast<QAbstractButton*>(c) &&
                                               !static_cast<QAbstractButton*>(c)->text().isEmpty());
        EXPECT_TRUE(named) << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
}
