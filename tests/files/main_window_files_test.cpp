#include "app/Sdimain.h"
#include "app/app_windows.h"
#include "files/document_commands.h"
#include "files/viewdta.h"
#include "instrument/clock.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The program on the simulated bench with a virtual clock.
struct Program {
    explicit Program(const QString& dirPath, const QByteArray& setup) {
        QFile ini(dirPath + "/morvane.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Instruments]\r\nPort driver=simulated\r\n[Setup]\r\n" + setup);
        ini.close();
        windows = std::make_unique<AppWindows>(dirPath, clock);
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    TSDIAppForm& w() { return *windows->SDIAppForm; }
    void run() {
        w().BitBtnRunClick();
        for (int i = 0; i < 2000 && w().Timer1->isActive(); ++i)
            w().Timer1Timer();
    }

    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
};

TEST(MainWindowFiles, ARunSavedOpensAgainAfterARestartWithTheSameCurves) {
    TempProgramDir dir;
    const QString file = dir.filePath("gold.cyc");
    MeasurementState saved;
    {
        Program a(dir.path(), "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
                              "Cycles=2\r\nC units=pF\r\nC min=0\r\nC max=50000\r\n");
        TSDIAppForm& w = a.w();
        w.Memo1->setPlainText("Gold\nKCl 0.1 M");
        a.run();
        ASSERT_FALSE(w.Timer1->isActive());
        ASSERT_EQ(w.Measurement.CycleIndex, 2);
        EXPECT_FALSE(w.Measurement.DataSaved);

        a.prompts->saveChoices = {FileChoice{file, 0}};
        w.FileSave1->trigger();
        EXPECT_TRUE(w.Measurement.DataSaved);
        EXPECT_EQ(w.windowTitle(), "Morvane [gold.cyc]");
        EXPECT_EQ(w.DocumentFileName, file);
        EXPECT_EQ(w.InitialDirectory, dir.path());
        saved = w.Measurement;

        // Exit asks nothing now; the close stores the folder for next time.
        w.FileExit1->trigger();
        EXPECT_TRUE(a.prompts->asked.isEmpty());
    }
    QFile ini(dir.path() + "/morvane.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Initial directory=" + dir.path().toUtf8() + "\r\n"));
    Program b(dir.path(), "P min=-500\r\nP max=500\r\nPotential step=5\r\nCycles=1\r\n"
                          "C units=nF\r\nInitial directory=" +
                              dir.path().toUtf8() + "\r\n");
    TSDIAppForm& w = b.w();
    b.prompts->openChoices = {FileChoice{file, 0}};
    w.FileOpen1->trigger();
    ASSERT_TRUE(b.prompts->errors.isEmpty()) << b.prompts->errors.join(' ').toStdString();
    ASSERT_EQ(b.prompts->openRequests.size(), 1u);
    EXPECT_EQ(b.prompts->openRequests[0].directory, dir.path());
    EXPECT_EQ(w.PotMinEdit->text(), "0");
    EXPECT_EQ(w.PotMaxEdit->text(), "20");
    EXPECT_EQ(w.CurrUnitBox->currentText(), "pF");
    EXPECT_EQ(w.CyclesEdit->text(), "2");
    EXPECT_EQ(w.Memo1->toPlainText(), "Gold\nKCl 0.1 M");
    EXPECT_EQ(w.Measurement.CycleIndex, saved.CycleIndex);
    EXPECT_EQ(w.Measurement.PointIndex, saved.PointIndex);
    EXPECT_EQ(w.Measurement.PointsPerCycle, saved.PointsPerCycle);
    EXPECT_EQ(w.Measurement.SweepPotentials, saved.SweepPotentials);
    EXPECT_EQ(w.Measurement.StartTimeText, saved.StartTimeText);
    EXPECT_EQ(w.Label10->text(), "Run time: " + saved.StartTimeText);
    EXPECT_EQ(w.SelectedCycle->maximum(), 2);
    EXPECT_EQ(w.windowTitle(), "Morvane [gold.cyc]");
    // Values come back at the written precision: 2 decimals more than the axis.
    const double half = 0.5 * std::pow(10.0, -(w.Scale.CapDecimals + 2)) * 1e-12;
    forEachRecordedPoint(saved, [&](int r, int k, double v) {
        EXPECT_NEAR(w.Measurement.CapacitanceTable[size_t(r)][size_t(k)], v, half);
    });

    // The data view lists the same points.
    TViewdata& view = *b.windows->Viewdata;
    view.Refresh();
    EXPECT_EQ(view.Memo1->toPlainText().count(u'\n') + 1, 41 + 40);
}

TEST(MainWindowFiles, RunPromptYesSavesAndNewAsksBeforeClearing) {
    TempProgramDir dir;
    Program a(dir.path(), "P min=0\r\nP max=5\r\nPotential step=1\r\nCycles=1\r\n");
    TSDIAppForm& w = a.w();
    a.run();
    a.prompts->answers = {QMessageBox::Yes};
    a.prompts->saveChoices = {FileChoice{dir.filePath("first.cyc"), 0}};
    a.run(); // asks first, saves, then runs again
    EXPECT_EQ(a.prompts->asked, QStringList{"Data not saved. Save?"});
    EXPECT_TRUE(QFile::exists(dir.filePath("first.cyc")));
    EXPECT_FALSE(w.Measurement.DataSaved);

    // Save As exports text without marking the data saved.
    a.prompts->saveChoices = {FileChoice{dir.filePath("run.txt"), DocumentCommands::kTextFilter}};
    w.FileSaveAs1->trigger();
    QFile text(dir.filePath("run.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().startsWith("Morvane\r\n"));
    EXPECT_FALSE(w.Measurement.DataSaved);

    a.prompts->answers = {QMessageBox::No};
    w.FileNew1->trigger();
    EXPECT_EQ(a.prompts->asked.size(), 2);
    EXPECT_EQ(w.Measurement.CycleIndex, 0);
    EXPECT_EQ(w.windowTitle(), "Morvane");
    EXPECT_EQ(w.Label10->text(), "Run time:");
    EXPECT_EQ(w.BitBtnRun->toolTip(), "Start of measurement");
}

} // namespace
