#include "app/Sdimain.h"
#include "app/app_windows.h"
#include "instrument/clock.h"
#include "instrument/simulated_cell.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The program on the simulated bench with a virtual clock: a run of any
// length finishes in a moment and gives the same numbers every time.
QByteArray benchIni(const QByteArray& instruments = {}, const QByteArray& setup = {}) {
    return "[Instruments]\r\nPort driver=simulated\r\n" + instruments +
           "[Setup]\r\nP min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
           "Cycles=2\r\n" +
           setup;
}

struct Bench {
    explicit Bench(const QByteArray& ini = benchIni()) {
        dir.writeIni(ini);
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    TSDIAppForm& w() { return *windows->SDIAppForm; }
    // Runs slices until the run stops, or `slices` have run.
    void runSlices(int slices = 1000) {
        for (int i = 0; i < slices && w().Timer1->isActive(); ++i)
            w().Timer1Timer();
    }

    TempProgramDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
};

bool idle(TSDIAppForm& w) {
    return !w.Timer1->isActive() && w.BitBtnRun->isEnabled() && w.Run1->isEnabled() &&
           !w.BitBtnStop->isEnabled() && !w.Stop1->isEnabled() && w.Measurement.Measuring == 0;
}

} // namespace

TEST(RunWindow, ATwoCycleRunFollowsTheCellAndEndsByItself) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_FALSE(w.BitBtnRun->isEnabled());
    EXPECT_FALSE(w.Devicesetup1->isEnabled());
    EXPECT_TRUE(w.Label10->text().startsWith("Run time: "));
    b.runSlices();

    const MeasurementState& m = w.Measurement;
    ASSERT_TRUE(idle(w));
    EXPECT_EQ(m.PointsPerCycle, 40);
    EXPECT_EQ(m.CycleIndex, 2);
    EXPECT_EQ(m.PointIndex, 40);
    EXPECT_EQ(m.CapacitanceTable[2][0], m.CapacitanceTable[1][40]);
    EXPECT_FALSE(m.DataSaved);
    for (QLabel* panel : {w.Panel3, w.Panel4, w.Panel5, w.Panel6, w.Panel7, w.Panel8})
        EXPECT_TRUE(panel->text().isEmpty()) << panel->objectName().toStdString();
    EXPECT_TRUE(b.prompts->informations.isEmpty()); // no "Sweep speed too fast"
    EXPECT_TRUE(w.Devicesetup1->isEnabled());

    // The same potentials through a noiseless cell give the curve the run must follow.
    SimulatedCell cell;
    for (int c = 1; c <= 2; ++c)
        for (int k = (c == 1 ? 0 : 1); k <= m.PointsPerCycle; ++k) {
            cell.setPotential(c == 1 && k == 0 ? 0.0 : m.SweepPotentials[static_cast<size_t>(k)]);
            if (c == 2 && k == m.PointsPerCycle)
                break; // the final point is not a recorded point
            EXPECT_NEAR(m.CapacitanceTable[static_cast<size_t>(c)][static_cast<size_t>(k)],
                        cell.idealCapacitance(), 0.05e-9)
                << "cycle " << c << " point " << k;
        }
}

TEST(RunWindow, StopInCycleTwoKeepsThePointsStoredSoFar) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    while (w.Timer1->isActive() && !(w.Measurement.CycleIndex == 2 && w.Measurement.PointIndex > 5))
        w.Timer1Timer();
    const std::vector<double> row2 = w.Measurement.CapacitanceTable[2];
    const int stored = w.Measurement.PointIndex;
    w.BitBtnStopClick();
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.Measurement.CycleIndex, 2);
    EXPECT_EQ(w.Measurement.PointIndex, stored);
    EXPECT_EQ(w.Measurement.CapacitanceTable[2], row2);
    int recorded = 0;
    forEachRecordedPoint(w.Measurement, [&](int, int, double) { ++recorded; });
    EXPECT_EQ(recorded, 41 + stored);
}

TEST(RunWindow, ASlowMeterGivesOneReadingPerPointAndSaysSo) {
    Bench b(benchIni("VX-420 measuring time [ms]=25\r\n"
                     "[Device setup]\r\nCapacitance meter=1\r\n",
                     "P max=5\r\nCycles=1\r\n"));
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    QStringList readings;
    for (int i = 0; i < 1000 && w.Timer1->isActive(); ++i) {
        w.Timer1Timer();
        if (!w.Panel4->text().isEmpty())
            readings << w.Panel4->text();
    }
    ASSERT_TRUE(idle(w));
    ASSERT_FALSE(readings.isEmpty());
    for (const QString& r : readings)
        EXPECT_EQ(r, " Reading per point: 1");
    EXPECT_EQ(b.prompts->informations, QStringList({"Sweep speed too fast"}));
}

TEST(RunWindow, EscStopsARunAndDoesNothingWhenIdle) {
    Bench b;
    TSDIAppForm& w = b.w();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    w.FormKeyDown(&esc);
    EXPECT_TRUE(idle(w));
    EXPECT_TRUE(b.prompts->informations.isEmpty());
    w.BitBtnRunClick();
    b.runSlices(3);
    ASSERT_TRUE(w.Timer1->isActive());
    w.FormKeyDown(&esc);
    EXPECT_TRUE(idle(w));
    EXPECT_GT(w.Measurement.PointIndex, 0);
}

TEST(RunWindow, CancelAtTheSaveQuestionLeavesEverythingAsItWas) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    b.runSlices();
    ASSERT_FALSE(w.Measurement.DataSaved);
    const MeasurementState before = w.Measurement;
    w.setWindowTitle("Morvane - old.cyc");
    b.prompts->answers = {QMessageBox::Cancel};
    w.BitBtnRunClick();
    EXPECT_EQ(b.prompts->asked, QStringList({"Data not saved. Save?"}));
    EXPECT_TRUE(idle(w));
    EXPECT_EQ(w.windowTitle(), "Morvane - old.cyc");
    EXPECT_EQ(w.Measurement.CapacitanceTable, before.CapacitanceTable);
    EXPECT_EQ(w.Measurement.PointIndex, before.PointIndex);
    EXPECT_EQ(w.Measurement.StartTimeText, before.StartTimeText);
}

TEST(RunWindow, ARunThatCannotBeMeasuredIsRefusedBeforeAnythingStarts) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.PotMaxEdit->setText("-50");
    w.BitBtnRunClick();
    EXPECT_TRUE(idle(w));
    ASSERT_EQ(b.prompts->errors.size(), 1);
    EXPECT_TRUE(b.prompts->errors.front().contains("P max is below P min"));
    EXPECT_EQ(w.Measurement.CycleIndex, 0);
}

TEST(RunWindow, ClosingDuringARunStopsItFirst) {
    Bench b;
    TSDIAppForm& w = b.w();
    w.BitBtnRunClick();
    b.runSlices(2);
    w.close();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.PortDriver, nullptr);
    w.Timer1Timer(); // a late timer event does nothing once the driver is gone
    EXPECT_EQ(w.Measurement.Measuring, 0);
}
