/*
 * Tests of the main window's file commands (Save, Save As, Open, New, Exit and closing the
 * window), run against a simulated instrument port with a virtual clock. Each test builds a
 * Program in a temporary folder. The Program writes an ini file that selects the simulated port
 * driver and holds the given setup lines, creates the application windows and swaps in a
 * RecordingPrompts. That prompts object hands out queued answers and file choices and records
 * every question and dialog request. A test usually runs a measurement, queues answers or file
 * choices, triggers an action, and then checks the measurement state, caption, window-modified
 * flag and files on disk. Answers and choices must be queued before the action that consumes them.
 */
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "app/parameter_panel.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "instrument/clock.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file makes a later
// contains() check fail instead of throwing.
QByteArray fileBytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program on the simulated bench with a virtual clock.
struct Program {
    // The ini is written and closed before AppWindows is built from the same folder, so the setup
    // lines are already on disk when the windows are made.
    explicit Program(const QString& dirPath, const QByteArray& setup) {
        QFile ini(dirPath + "/morvane.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // The setup bytes go straight after the [Setup] header, so every setup line a caller
        // passes must end with CR LF.
        ini.write("[Instruments]\r\nPort driver=simulated\r\n[Setup]\r\n" + setup);
        ini.close();
        windows = std::make_unique<AppWindows>(dirPath, clock);
        // Keeps a non-owning pointer so the test can queue answers and read the records after
        // ownership has moved into the main window.
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    MainWindow& w() { return *windows->mainWindow; }
    // Pumps events until the run ends. EXPECT rather than ASSERT lets a timeout be reported while
    // the calling test goes on with its checks.
    void run() {
        w().startRun();
        EXPECT_TRUE(processEventsUntil([this] { return !w().runInProgress(); }));
    }

    // Declared before windows, which is given this clock. Members are destroyed in reverse order,
    // so the clock outlives the windows.
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
};

// Saves a two-cycle run, closes the program, then opens the file in a fresh program whose setup
// differs in every checked field. Each value that matches after Open must therefore come from the
// file.
TEST(MainWindowFiles, ARunSavedOpensAgainAfterARestartWithTheSameCurves) {
    TempProgramDir dir;
    const QString file = dir.filePath("gold.cyc");
    MeasurementState saved;
    {
        // The scope ends with Program a destroyed, so its close has run before the ini is read
        // below.
        Program a(dir.path(), "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
                              "Cycles=2\r\nC units=pF\r\nC min=0\r\nC max=50000\r\n");
        MainWindow& w = a.w();
        w.graphPanel()->descriptionEdit->setPlainText("Gold\nKCl 0.1 M");
        a.run();
        ASSERT_FALSE(w.runInProgress());
        ASSERT_EQ(w.measurement().cycleIndex, 2);
        EXPECT_FALSE(w.measurement().dataSaved);

        // The second FileChoice field selects the file type: 0 here gives the data file, whereas
        // kTextFilter gives a text export.
        a.prompts->saveChoices = {FileChoice{file, 0}};
        w.windowActions()->saveAction->trigger();
        EXPECT_TRUE(w.measurement().dataSaved);
        EXPECT_EQ(w.caption(), "Morvane [gold.cyc]");
        EXPECT_EQ(w.documentFileName(), file);
        EXPECT_EQ(w.initialDirectory(), dir.path());
        saved = w.measurement();

        // Exit asks nothing now; the close stores the folder for next time.
        w.windowActions()->exitAction->trigger();
        // Nothing is asked because the Save above set dataSaved.
        EXPECT_TRUE(a.prompts->asked.isEmpty());
    }
    QFile ini(dir.path() + "/morvane.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The stored folder is checked as an exact CR LF terminated ini line.
    EXPECT_TRUE(ini.readAll().contains("Initial directory=" + dir.path().toUtf8() + "\r\n"));
    // Program b's setup deliberately differs from the saved run (P range, step, cycles, nF), so
    // the checks below can only pass if Open restores the file's settings over the ini's.
    Program b(dir.path(), "P min=-500\r\nP max=500\r\nPotential step=5\r\nCycles=1\r\n"
                          "C units=nF\r\nInitial directory=" +
                              dir.path().toUtf8() + "\r\n");
    MainWindow& w = b.w();
    b.prompts->openChoices = {FileChoice{file, 0}};
    w.windowActions()->openFileAction->trigger();
    ASSERT_TRUE(b.prompts->errors.isEmpty()) << b.prompts->errors.join(' ').toStdString();
    ASSERT_EQ(b.prompts->openRequests.size(), 1u);
    // The open dialog starts in the folder that the previous session stored as its initial
    // directory.
    EXPECT_EQ(b.prompts->openRequests[0].directory, dir.path());
    EXPECT_EQ(w.parameterPanel()->potMinEdit->text(), "0");
    EXPECT_EQ(w.parameterPanel()->potMaxEdit->text(), "20");
    EXPECT_EQ(w.parameterPanel()->capacitanceUnitBox->currentText(), "pF");
    EXPECT_EQ(w.parameterPanel()->cyclesEdit->text(), "2");
    EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(), "Gold\nKCl 0.1 M");
    EXPECT_EQ(w.measurement().cycleIndex, saved.cycleIndex);
    EXPECT_EQ(w.measurement().pointIndex, saved.pointIndex);
    EXPECT_EQ(w.measurement().pointsPerCycle, saved.pointsPerCycle);
    EXPECT_EQ(w.measurement().sweepPotentials, saved.sweepPotentials);
    EXPECT_EQ(w.measurement().startTimeText, saved.startTimeText);
    EXPECT_EQ(w.parameterPanel()->runTimeLabel->text(), "Run time: " + saved.startTimeText);
    EXPECT_EQ(w.parameterPanel()->selectedCycle->maximum(), 2);
    EXPECT_EQ(w.caption(), "Morvane [gold.cyc]");
    // Values come back at the written precision: 2 decimals more than the axis.
    const double half = 0.5 * std::pow(10.0, -(w.scale().capDecimals + 2)) * 1e-12;
    forEachRecordedPoint(saved, [&](int r, int k, double v) {
        EXPECT_NEAR(w.measurement().capacitanceTable[size_t(r)][size_t(k)], v, half);
    });

    // The data view lists the same points.
    DataViewDialog& view = *b.windows->dataViewDialog;
    view.refresh();
    // Lines are counted as newlines plus one, which holds when the view's text has no trailing
    // newline.
    EXPECT_EQ(view.dataView->toPlainText().count(u'\n') + 1, 41 + 40);
}

TEST(MainWindowFiles, RunPromptYesSavesAndNewAsksBeforeClearing) {
    TempProgramDir dir;
    Program a(dir.path(), "P min=0\r\nP max=5\r\nPotential step=1\r\nCycles=1\r\n");
    MainWindow& w = a.w();
    a.run();
    // Yes and the save target are queued before the second run, which consumes both when it asks
    // about the unsaved first run.
    a.prompts->answers = {QMessageBox::Yes};
    a.prompts->saveChoices = {FileChoice{dir.filePath("first.cyc"), 0}};
    a.run(); // asks first, saves, then runs again
    EXPECT_EQ(a.prompts->asked, QStringList{"Data not saved. Save?"});
    EXPECT_TRUE(QFile::exists(dir.filePath("first.cyc")));
    // The file holds the first run, but the new run's points are unsaved, so dataSaved is false
    // again.
    EXPECT_FALSE(w.measurement().dataSaved);

    // Save As exports text without marking the data saved.
    a.prompts->saveChoices = {FileChoice{dir.filePath("run.txt"), DocumentCommands::kTextFilter}};
    w.windowActions()->saveAsAction->trigger();
    QFile text(dir.filePath("run.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // kTextFilter selects a text export, recognised by its first line.
    EXPECT_TRUE(text.readAll().startsWith("Morvane\r\n"));
    EXPECT_FALSE(w.measurement().dataSaved);

    // No discards the data. The count of two covers the question from the second run plus this one
    // from New.
    a.prompts->answers = {QMessageBox::No};
    w.windowActions()->newFileAction->trigger();
    EXPECT_EQ(a.prompts->asked.size(), 2);
    EXPECT_EQ(w.measurement().cycleIndex, 0);
    EXPECT_EQ(w.caption(), "Morvane");
    // New resets the run-time label and the run button's tooltip along with the measurement.
    EXPECT_EQ(w.parameterPanel()->runTimeLabel->text(), "Run time:");
    EXPECT_EQ(w.windowActions()->runButton->toolTip(), "Start of measurement");
}

} // namespace

namespace {

// The same sweep as the first test, without a unit line.
const QByteArray kShortRun =
    "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\nCycles=2\r\n";

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the points forEachRecordedPoint visits; tests use it to see whether the run has moved on
// since a save.
int recordedCount(const MeasurementState& m) {
    int n = 0;
    forEachRecordedPoint(m, [&](int, int, double) { ++n; });
    return n;
}

// A text the file keeps, changed after Open, is not dropped without a
// question, and the title marks the document modified meanwhile; Yes saves
// it to the opened file. After New, with nothing recorded or typed, there is
// nothing to ask about.
TEST(MainWindowFiles, AnEditedDescriptionIsAskedAboutAndNewLeavesNothingToAsk) {
    TempProgramDir dir;
    const QString file = dir.filePath("gold.cyc");
    const QByteArray setup = "P min=0\r\nP max=5\r\nPotential step=1\r\nCycles=1\r\n";
    {
        Program a(dir.path(), setup);
        MainWindow& w = a.w();
        // Shown so that isVisible can tell whether Exit really closed the window.
        w.show();
        a.run();
        // The window is marked modified after a run because its data are unsaved.
        EXPECT_TRUE(w.isWindowModified());
        a.prompts->answers = {QMessageBox::No};
        w.windowActions()->newFileAction->trigger();
        EXPECT_FALSE(w.isWindowModified());
        w.windowActions()->exitAction->trigger();
        EXPECT_EQ(a.prompts->asked, QStringList{"Data not saved. Save?"}); // New's only
        EXPECT_FALSE(w.isVisible());
        // Answering No on New left nothing to save, so no save dialog was opened.
        EXPECT_TRUE(a.prompts->saveRequests.empty());
    }
    {
        // The second program saves and then changes only the unit, to show that a unit change
        // alone marks the window modified.
        Program a(dir.path(), setup);
        a.run();
        a.prompts->saveChoices = {FileChoice{file, 0}};
        a.w().windowActions()->saveAction->trigger();
        ASSERT_TRUE(a.w().measurement().dataSaved);
        EXPECT_FALSE(a.w().isWindowModified());
        // A unit is a text the file keeps too.
        QComboBox* units = a.w().parameterPanel()->capacitanceUnitBox;
        ASSERT_GE(units->count(), 2);
        // Picks an index other than the current one, so the change is a real edit.
        units->setCurrentIndex(units->currentIndex() == 1 ? 2 : 1);
        EXPECT_TRUE(a.w().isWindowModified());
        a.prompts->answers = {QMessageBox::No};
        a.w().close();
        EXPECT_EQ(a.prompts->asked, QStringList{"Data not saved. Save?"});
    }
    // The file opened here holds the saved state from the second block, because the unit change
    // there was discarded with No.
    Program b(dir.path(), setup);
    MainWindow& w = b.w();
    w.show();
    b.prompts->openChoices = {FileChoice{file, 0}};
    w.windowActions()->openFileAction->trigger();
    ASSERT_EQ(w.documentFileName(), file);
    EXPECT_FALSE(w.isWindowModified());
    // Qt replaces [*] in a window title with an asterisk while the window is modified, so the
    // placeholder sits inside the file-name brackets.
    EXPECT_TRUE(w.windowTitle().endsWith("[*]]"));

    // Focus followed by insertPlainText acts like an operator typing into the description.
    w.graphPanel()->descriptionEdit->setFocus();
    w.graphPanel()->descriptionEdit->insertPlainText("Steel");
    EXPECT_TRUE(w.isWindowModified());
    b.prompts->answers = {QMessageBox::Yes};
    w.windowActions()->exitAction->trigger();
    EXPECT_EQ(b.prompts->asked, QStringList{"Data not saved. Save?"});
    // Yes writes to the opened file directly, without a file dialog.
    EXPECT_TRUE(b.prompts->saveRequests.empty()); // saved to the file it belongs to
    EXPECT_TRUE(fileBytesOf(file).contains("[Info]\r\nSteel\r\n"));
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(w.isVisible());
}

} // namespace

// Saves while a long run goes on, then shows that points recorded after that save count as
// unsaved, and that the file keeps belonging to the run.
TEST(MainWindowFiles, APointMeasuredAfterASaveDuringTheRunMakesExitAsk) {
    TempProgramDir dir;
    // Long enough to go on on its own thread while the test acts.
    Program a(dir.path(), "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
                          "Cycles=1000\r\n");
    MainWindow& w = a.w();
    const QString file = dir.filePath("live.cyc");
    w.startRun();
    // Waits for at least one recorded point so the save has something to write.
    ASSERT_TRUE(processEventsUntil([&] { return recordedCount(w.measurement()) > 0; }));
    a.prompts->saveChoices = {FileChoice{file, 0}};
    w.windowActions()->saveAction->trigger();
    // The count is taken right after the trigger, because the save goes on in the background while
    // the run keeps recording.
    const int savedPoints = recordedCount(w.measurement()); // written aside
    // The file name is only checked once the background save is done.
    ASSERT_TRUE(processEventsUntil([&] { return !w.documents().savingInBackground(); }));
    ASSERT_EQ(w.documentFileName(), file);
    ASSERT_TRUE(w.runInProgress());

    // Waits until points beyond the saved ones exist, so the data are really newer than the file.
    ASSERT_TRUE(processEventsUntil([&] { return recordedCount(w.measurement()) > savedPoints; }));
    EXPECT_FALSE(w.measurement().dataSaved);
    a.prompts->answers = {QMessageBox::Cancel};
    w.windowActions()->exitAction->trigger();
    EXPECT_EQ(a.prompts->asked, QStringList{"Data not saved. Save?"});
    EXPECT_TRUE(w.runInProgress()); // Cancel: the run goes on
    // A live port driver shows that Cancel stopped the close sequence before it started.
    EXPECT_NE(w.portDriver(), nullptr);

    // The file still belongs to the run: Save writes the later points to it.
    w.stopRun();
    w.windowActions()->saveAction->trigger();
    // The total stays at one request, the first Save's, because this Save reuses the run's file
    // without a dialog.
    EXPECT_EQ(a.prompts->saveRequests.size(), 1u);
    EXPECT_TRUE(w.measurement().dataSaved);
    EXPECT_GT(recordedCount(w.measurement()), savedPoints);
    // A second program in the same folder reads the file back, to check that every point recorded
    // up to stopRun reached it.
    Program b(dir.path(), kShortRun);
    b.prompts->openChoices = {FileChoice{file, 0}};
    b.w().windowActions()->openFileAction->trigger();
    EXPECT_EQ(recordedCount(b.w().measurement()), recordedCount(w.measurement()));
}

// Cancel, or Yes followed by a save that fails, stops every command that
// would drop the data: the program stays open with its measurement.
TEST(MainWindowFiles, CancelOrAFailedSaveKeepsTheProgramOpenWithItsData) {
    TempProgramDir dir;
    Program a(dir.path(), kShortRun);
    MainWindow& w = a.w();
    a.run();
    ASSERT_FALSE(w.measurement().dataSaved);
    {
        // A small valid data file for Open to target in the open cases.
        QFile other(dir.filePath("other.cyc"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("Cycles=1\r\n[Data]\r\n1\r\n");
    }
    const MeasurementState before = w.measurement();
    const QString caption = w.caption();
    // A path inside folders that do not exist, so every save attempt fails.
    const QString badPath = dir.filePath("no/such/folder/run.cyc");

    struct Case {
        const char* command;
        QMessageBox::StandardButton answer;
    };
    // Each data-dropping command is tried once with Yes, which leads to the failing save, and once
    // with Cancel. The measurement and caption must survive all ten cases.
    const Case cases[] = {
        {"exit", QMessageBox::Yes},     {"exit", QMessageBox::Cancel}, {"close", QMessageBox::Yes},
        {"close", QMessageBox::Cancel}, {"new", QMessageBox::Yes},     {"new", QMessageBox::Cancel},
        {"open", QMessageBox::Yes},     {"open", QMessageBox::Cancel}, {"run", QMessageBox::Yes},
        {"run", QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.answer == QMessageBox::Yes ? " yes" : " cancel"));
        // The queues and records are reset for each case, so the checks see only this command's
        // questions and errors.
        RecordingPrompts& p = *a.prompts;
        p.asked.clear();
        p.errors.clear();
        p.answers = {c.answer};
        p.saveChoices = {FileChoice{badPath, 0}};
        p.openChoices = {FileChoice{dir.filePath("other.cyc"), 0}};
        const QString command = c.command;
        // For close, returning false means the close event was refused.
        if (command == "exit")
            w.windowActions()->exitAction->trigger();
        else if (command == "close")
            EXPECT_FALSE(w.close());
        else if (command == "new")
            w.windowActions()->newFileAction->trigger();
        else if (command == "open")
            w.windowActions()->openFileAction->trigger();
        else
            w.startRun();
        EXPECT_EQ(p.asked, QStringList{"Data not saved. Save?"});
        // One error per failed save when the answer is Yes; none on Cancel.
        EXPECT_EQ(p.errors.size(), c.answer == QMessageBox::Yes ? 1 : 0);
        EXPECT_NE(w.portDriver(), nullptr); // the close sequence never ran
        EXPECT_FALSE(w.runInProgress());
        EXPECT_EQ(w.caption(), caption);
        EXPECT_FALSE(w.measurement().dataSaved);
        EXPECT_EQ(w.measurement().cycleIndex, before.cycleIndex);
        EXPECT_EQ(w.measurement().pointIndex, before.pointIndex);
        EXPECT_EQ(w.measurement().startTimeText, before.startTimeText);
        EXPECT_EQ(w.measurement().capacitanceTable, before.capacitanceTable);
    }
    // The failed saves created no file.
    EXPECT_FALSE(QFile::exists(badPath));
}

// The five run-defining fields cannot be typed into during a run, and
// whatever they say afterwards, the file says what the run measured with.
TEST(MainWindowFiles, FieldsChangedDuringAndAfterARunDoNotChangeWhatTheFileHolds) {
    TempProgramDir dir;
    const QString file = dir.filePath("three.cyc");
    MeasurementState measured;
    {
        Program a(dir.path(), "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\n"
                              "Cycles=3\r\n");
        MainWindow& w = a.w();
        w.startRun();
        // During a run, each of the five run-defining fields must ignore a typed key, stay read
        // only and explain why in its tooltip.
        for (QLineEdit* e :
             {w.parameterPanel()->potMinEdit, w.parameterPanel()->potMaxEdit,
              w.parameterPanel()->sweepSpeedEdit, w.parameterPanel()->potentialStepEdit,
              w.parameterPanel()->cyclesEdit}) {
            const QString text = e->text();
            e->setFocus();
            e->selectAll();
            // After selectAll, a key carrying the text "1" would replace the whole text of an
            // editable field, so an unchanged text shows the key was refused.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
            QApplication::sendEvent(e, &press);
            EXPECT_EQ(e->text(), text) << e->objectName().toStdString();
            EXPECT_TRUE(e->isReadOnly());
            EXPECT_TRUE(e->toolTip().contains("run is in progress"));
        }
        ASSERT_TRUE(processEventsUntil([&] { return !w.runInProgress(); }));
        ASSERT_EQ(w.measurement().cycleIndex, 3);
        // The fields become editable again once the run ends.
        EXPECT_FALSE(w.parameterPanel()->cyclesEdit->isReadOnly());
        // After the run the fields are the operator's again, e.g. to zoom the
        // potential axis or to prepare the next run.
        w.parameterPanel()->cyclesEdit->setText("1");
        // Every field is changed after the run and before the save, so the file shows whether it
        // keeps the measured values.
        w.parameterPanel()->potentialStepEdit->setText("5");
        w.parameterPanel()->potMinEdit->setText("5");
        w.parameterPanel()->potMaxEdit->setText("10");
        w.parameterPanel()->sweepSpeedEdit->setText("50");
        a.prompts->saveChoices = {FileChoice{file, 0}};
        w.windowActions()->saveAction->trigger();
        ASSERT_TRUE(w.measurement().dataSaved);
        measured = w.measurement();
    }
    const QByteArray bytes = fileBytes(file);
    // Note that the file's key is "Number of cycles", while the ini's is "Cycles".
    for (const char* line : {"P min=0\r\n", "P max=20\r\n", "Sweep speed=100\r\n",
                             "Potential step=1\r\n", "Number of cycles=3\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;

    // A setup unlike the file, so the checks below reflect only the file.
    Program b(dir.path(), "P min=-500\r\nP max=500\r\nPotential step=2\r\nCycles=7\r\n");
    MainWindow& w = b.w();
    b.prompts->openChoices = {FileChoice{file, 0}};
    w.windowActions()->openFileAction->trigger();
    ASSERT_TRUE(b.prompts->errors.isEmpty()) << b.prompts->errors.join(' ').toStdString();
    EXPECT_EQ(w.graphPanel()->statusPanel->text(), ""); // no value skipped
    EXPECT_EQ(w.measurement().pointsPerCycle, measured.pointsPerCycle);
    EXPECT_EQ(w.measurement().sweepPotentials, measured.sweepPotentials);
    // cycleCount comes from the file's 3 and not from Cycles=7 in the setup.
    EXPECT_EQ(w.measurement().cycleCount, 3);
    EXPECT_EQ(w.measurement().cycleIndex, measured.cycleIndex);
    EXPECT_EQ(w.measurement().pointIndex, measured.pointIndex);
    EXPECT_EQ(recordedCount(w.measurement()), recordedCount(measured));
}

// After Open, a new run's data are in no file: nothing names the opened
// file for them, and Save suggests a name of the run's own in the folder
// last used, never the opened file's.
TEST(MainWindowFiles, ARunAfterOpenBelongsToNoFileAndSaveSuggestsTheRunsName) {
    // The name is the date plus hours and minutes, with seconds dropped: 13:02:59 gives "1302".
    EXPECT_EQ(runFileName(QDateTime(QDate(2026, 12, 15), QTime(13, 2, 59))), "2026-12-15 1302.cyc");

    TempProgramDir dir;
    Program a(dir.path(), kShortRun);
    MainWindow& w = a.w();
    a.run();
    const QString earlier = dir.filePath("cu-run1.cyc");
    a.prompts->saveChoices = {FileChoice{earlier, 0}};
    w.windowActions()->saveAction->trigger();
    a.prompts->openChoices = {FileChoice{earlier, 0}};
    w.windowActions()->openFileAction->trigger();
    ASSERT_EQ(w.documentFileName(), earlier);

    // before and after bracket the run's start, because the minute may change in between; the
    // suggested name must then be one of the two.
    const QDateTime before = QDateTime::currentDateTime();
    a.run();
    const QDateTime after = QDateTime::currentDateTime();
    // The new run is not tied to the file opened before it.
    EXPECT_TRUE(w.documentFileName().isEmpty()) << w.documentFileName().toStdString();
    EXPECT_EQ(w.caption(), "Morvane");

    // Save As and Save both offer the run's name, made from its start time.
    const QStringList suggested = {dir.filePath(runFileName(before)),
                                   dir.filePath(runFileName(after))};
    a.prompts->saveRequests.clear();
    // No save choice is queued, so this dialog is answered with nothing and only its request is
    // recorded.
    w.windowActions()->saveAsAction->trigger(); // cancelled
    const QString run = dir.filePath("run2.cyc");
    a.prompts->saveChoices = {FileChoice{run, 0}};
    w.windowActions()->saveAction->trigger();
    // Two requests: the cancelled Save As and the Save, because the run still had no file after
    // the cancel.
    ASSERT_EQ(a.prompts->saveRequests.size(), 2u);
    for (const FileDialogRequest& r : a.prompts->saveRequests) {
        EXPECT_TRUE(suggested.contains(r.fileName)) << r.fileName.toStdString();
        // Both dialogs preselect the data-file filter, not the text export.
        EXPECT_EQ(r.selectedFilter, DocumentCommands::kDataFilter);
    }
    EXPECT_EQ(w.documentFileName(), run);
    EXPECT_EQ(w.caption(), "Morvane [run2.cyc]");
    EXPECT_TRUE(w.measurement().dataSaved);
}
