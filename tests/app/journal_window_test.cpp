#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/journal_recovery.h"
#include "app/main_window.h"
#include "app/parameter_panel.h"
#include "files/document_commands.h"
#include "files/file_test_support.h"
#include "files/run_journal.h"
#include "instrument/clock.h"
#include "measurement/acquisition.h"
#include "support/process_events_until.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// The program on the simulated bench; its capacitances in nF.
QByteArray benchIni(const QByteArray& run) {
    return "[Instruments]\r\nPort driver=simulated\r\n[Setup]\r\nC units=nF\r\n" + run;
}
// 2 cycles of 41 points.
const QByteArray kShortRun =
    "P min=0\r\nP max=20\r\nPotential step=1\r\nSweep speed=100\r\nCycles=2\r\n";
// 1000 cycles of 2201 points: a kill always comes in the middle of it.
const QByteArray kLongRun =
    "P min=-100\r\nP max=1000\r\nPotential step=1\r\nSweep speed=100\r\nCycles=1000\r\n";

// The state folder of this process while it lives: `path`, or a new one.
class StateFolder {
public:
    explicit StateFolder(const QString& path = {})
        : path_(path.isEmpty() ? own_.path() : path), previous_(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(path_));
    }
    ~StateFolder() { qputenv("XDG_STATE_HOME", previous_); }
    QString journals() const { return path_ + "/morvane"; }

private:
    QTemporaryDir own_;
    QString path_;
    QByteArray previous_;
};

// The program as started: its windows, on a virtual clock, answering from a script.
struct Program {
    explicit Program(const QByteArray& ini) {
        dir.writeIni(ini);
        windows = std::make_unique<AppWindows>(dir.path(), clock);
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        w().setPrompts(std::move(p));
    }
    MainWindow& w() { return *windows->mainWindow; }
    void runToEnd() {
        ASSERT_TRUE(processEventsUntil([this] { return !w().runInProgress(); }));
    }

    TempProgramDir dir;
    VirtualClock clock;
    std::unique_ptr<AppWindows> windows;
    RecordingPrompts* prompts = nullptr;
};

int recorded(const MeasurementState& m) {
    int n = 0;
    forEachRecordedPoint(m, [&](int, int, double) { ++n; });
    return n;
}

// The whole data lines of a measurement file.
QList<QByteArray> dataLines(const QByteArray& file) {
    const qsizetype data = file.indexOf("[Data]\r\n");
    if (data < 0)
        return {};
    QList<QByteArray> lines = file.mid(data + 8).split('\n');
    lines.removeLast(); // what follows the last line end
    return lines;
}

QString startTimeIn(const QByteArray& file) {
    const qsizetype at = file.indexOf("Date time=");
    return QString::fromUtf8(file.mid(at + 10, file.indexOf('\r', at) - at - 10));
}

QString recoveryQuestion(const QString& start) {
    return "A measurement from " + start +
           " was not saved (the program ended unexpectedly). Recover it?";
}

QString deleteQuestion(const QString& start) {
    return "Delete the measurement from " + start + "? It cannot be recovered afterwards.";
}

} // namespace

// A run killed in the middle comes back at the next start with every point
// its journal received, and those are the points the run measured: on the
// virtual clock the same run here gives the same lines.
TEST(CrashProtectionWindow, AKilledRunComesBackWithEveryPointOfItsJournal) {
    TempProgramDir childProgram;
    childProgram.writeIni(benchIni(kLongRun));
    QTemporaryDir childState;
    const QString journals = childState.filePath("morvane");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_STATE_HOME", childState.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(JOURNAL_RUN_CHILD, {childProgram.path()});
    ASSERT_TRUE(child.waitForStarted());

    QString journal;
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(20)) {
        const QStringList names = QDir(journals).entryList({"run-*.cyc"}, QDir::Files);
        if (names.size() == 1) {
            journal = journals + '/' + names[0];
            if (dataLines(fileBytes(journal)).size() >= 5000)
                break;
        }
        if (child.state() != QProcess::Running)
            break;
    }
    ASSERT_EQ(child.state(), QProcess::Running) << "exit code " << child.exitCode();
    ASSERT_FALSE(journal.isEmpty());
    // The journal of a program that still runs is nobody else's.
    EXPECT_TRUE(findOrphanedJournals(journals).empty());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    const QByteArray left = fileBytes(journal);
    const QList<QByteArray> lines = dataLines(left);
    const int n = static_cast<int>(lines.size());
    ASSERT_GE(n, 5000);

    {
        StateFolder elsewhere;
        Program reference(benchIni(kLongRun));
        reference.w().startRun();
        ASSERT_TRUE(
            processEventsUntil([&] { return recorded(reference.w().measurement()) >= n; }, 120000));
        reference.w().stopRun();
        EXPECT_EQ(lines, dataLines(reference.w().documents().measurementFileBytes()).mid(0, n));
    }

    StateFolder state(childState.path());
    Program again(benchIni(kShortRun)); // the journal brings its own setup
    again.prompts->answers = {QMessageBox::Yes};
    again.w().crashProtection().offerRecovery();
    const QString start = startTimeIn(left);
    EXPECT_EQ(again.prompts->asked, QStringList{recoveryQuestion(start)});
    MainWindow& w = again.w();
    EXPECT_EQ(recorded(w.measurement()), n);
    EXPECT_EQ(dataLines(w.documents().measurementFileBytes()), lines);
    EXPECT_EQ(w.parameterPanel()->potMaxEdit->text(), "1000");
    EXPECT_FALSE(w.measurement().dataSaved);
    EXPECT_TRUE(w.measurement().newData);
    EXPECT_TRUE(w.documentFileName().isEmpty());
    EXPECT_EQ(w.caption(), "Morvane");
    EXPECT_EQ(w.parameterPanel()->runTimeLabel->text(), "Run time: " + start);

    // The recovered measurement keeps its journal, held, until it is saved.
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(findOrphanedJournals(journals).empty());
    again.prompts->saveChoices = {FileChoice{again.dir.filePath("recovered.cyc"), 0}};
    EXPECT_TRUE(w.documents().save());
    w.crashProtection().protection().waitForWriters();
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(dataLines(fileBytes(again.dir.filePath("recovered.cyc"))), lines);
}

// Each journal is offered on its own, newest first: No deletes it once the
// operator confirms, Cancel leaves it for the next start; a second one
// recovered asks about the first, now unsaved data of the program.
TEST(CrashProtectionWindow, JournalsAreOfferedOneByOneNewestFirst) {
    StateFolder state;
    ASSERT_TRUE(QDir().mkpath(state.journals()));
    auto journal = [&](const char* stamp, const QString& start, int points) {
        QByteArray bytes = "[Setup]\r\nDate time=" + start.toUtf8() +
                           "\r\nC units=nF\r\nP min=0\r\nP max=2\r\nSweep speed=100\r\n"
                           "Potential step=1\r\nNumber of cycles=2\r\n[Info]\r\n[Data]\r\n";
        for (int i = 0; i < points; ++i)
            bytes += QByteArray::number(10 + i) + ".000\r\n";
        bytes += "1"; // torn by the crash
        const QString path = state.journals() + "/run-" + stamp + "-4711.cyc";
        EXPECT_TRUE(writeFileBytes(path, bytes));
        return path;
    };
    const QString first = journal("20240101-090000-000", "01.01.2024 10:00:00", 1);
    const QString second = journal("20240102-090000-000", "02.01.2024 10:00:00", 2);
    const QString third = journal("20240103-090000-000", "03.01.2024 10:00:00", 3);

    {
        Program start(benchIni(kShortRun));
        start.prompts->answers = {QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel,
                                  QMessageBox::No, QMessageBox::No};
        start.w().crashProtection().offerRecovery();
        EXPECT_EQ(start.prompts->asked, (QStringList{recoveryQuestion("03.01.2024 10:00:00"),
                                                     deleteQuestion("03.01.2024 10:00:00"),
                                                     recoveryQuestion("02.01.2024 10:00:00"),
                                                     recoveryQuestion("01.01.2024 10:00:00"),
                                                     deleteQuestion("01.01.2024 10:00:00")}));
        EXPECT_FALSE(QFile::exists(third));
        EXPECT_TRUE(QFile::exists(second));
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_TRUE(start.w().measurement().dataSaved); // nothing was opened
    }

    Program next(benchIni(kShortRun));
    next.prompts->answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No};
    next.w().crashProtection().offerRecovery();
    EXPECT_EQ(next.prompts->asked,
              (QStringList{recoveryQuestion("02.01.2024 10:00:00"),
                           recoveryQuestion("01.01.2024 10:00:00"), "Data not saved. Save?"}));
    next.w().crashProtection().protection().waitForWriters();
    EXPECT_FALSE(QFile::exists(second)); // dropped by No
    const MeasurementState& m = next.w().measurement();
    EXPECT_EQ(recorded(m), 1);
    EXPECT_EQ(m.startTimeText, "01.01.2024 10:00:00");
    EXPECT_FALSE(m.dataSaved);
    next.prompts->saveChoices = {FileChoice{next.dir.filePath("first.cyc"), 0}};
    EXPECT_TRUE(next.w().documents().save());
    next.w().crashProtection().protection().waitForWriters();
    EXPECT_FALSE(QFile::exists(first));
}

// Each run writes its journal as Save would write the measurement; Save, or
// No at the unsaved-data question, deletes it.
TEST(CrashProtectionWindow, TheJournalFollowsTheRunAndGoesWithSaveOrNo) {
    StateFolder state;
    Program program(benchIni(kShortRun));
    MainWindow& w = program.w();
    CrashProtection& protection = w.crashProtection().protection();
    w.startRun();
    protection.waitForWriters();
    const QString journal = protection.journalPath();
    ASSERT_TRUE(QFile::exists(journal));
    program.runToEnd();
    protection.waitForWriters();
    EXPECT_EQ(recorded(w.measurement()), 81);
    EXPECT_EQ(fileBytes(journal), w.documents().measurementFileBytes());
    EXPECT_TRUE(w.crashProtection().statusLabel()->isHidden());

    program.prompts->saveChoices = {FileChoice{program.dir.filePath("run.cyc"), 0}};
    EXPECT_TRUE(w.documents().save());
    protection.waitForWriters();
    EXPECT_FALSE(QFile::exists(journal));

    w.startRun(); // saved data: no question
    protection.waitForWriters();
    const QString second = protection.journalPath();
    ASSERT_TRUE(QFile::exists(second));
    program.runToEnd();
    program.prompts->answers = {QMessageBox::No};
    w.newFile();
    EXPECT_EQ(program.prompts->asked, QStringList{"Data not saved. Save?"});
    protection.waitForWriters();
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QDir(state.journals()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The facts a run starts with travel in its journal and come back with it;
// a change after the run makes the saved data unsaved again and goes into
// the next save.
TEST(CrashProtectionWindow, TheRunsFactsTravelWithItsJournal) {
    QByteArray journalBytes;
    ExperimentFacts facts;
    facts.sample = "Au disc";
    facts.temperatureC = "25";
    {
        StateFolder state;
        Program program(benchIni(kShortRun) +
                        "[Experiment]\r\nSample=Au disc\r\nTemperature (C)=25\r\n");
        MainWindow& w = program.w();
        ASSERT_EQ(w.experimentFacts(), facts);
        CrashProtection& protection = w.crashProtection().protection();
        w.startRun();
        program.runToEnd();
        protection.waitForWriters();
        journalBytes = fileBytes(protection.journalPath());
        EXPECT_TRUE(journalBytes.contains("\r\nSample=Au disc\r\nTemperature (C)=25\r\n[Info]"));

        const QString path = program.dir.filePath("run.cyc");
        program.prompts->saveChoices = {FileChoice{path, 0}};
        ASSERT_TRUE(w.documents().save());
        ExperimentFacts corrected = facts;
        corrected.sample = "Au disc, polished";
        w.setExperimentFacts(corrected);
        EXPECT_FALSE(w.measurement().dataSaved);
        ASSERT_TRUE(w.documents().save());
        EXPECT_TRUE(fileBytes(path).contains("Sample=Au disc, polished\r\n"));
    }

    StateFolder state;
    ASSERT_TRUE(QDir().mkpath(state.journals()));
    ASSERT_TRUE(
        writeFileBytes(state.journals() + "/run-20240101-090000-000-4711.cyc", journalBytes));
    Program next(benchIni(kShortRun));
    EXPECT_TRUE(next.w().experimentFacts().isEmpty());
    next.prompts->answers = {QMessageBox::Yes};
    next.w().crashProtection().offerRecovery();
    EXPECT_EQ(recorded(next.w().measurement()), 81);
    EXPECT_EQ(next.w().experimentFacts(), facts);
    next.prompts->answers = {QMessageBox::No};
    next.w().newFile();
}

// A state folder that may not be written costs the run its crash
// protection, not its points: the status bar says so while it goes on.
TEST(CrashProtectionWindow, AReadOnlyStateFolderKeepsTheRunGoing) {
    QTemporaryDir base;
    const QString folder = base.filePath("state");
    ASSERT_TRUE(QDir().mkpath(folder));
    StateFolder state(folder);
    Program program(benchIni(kShortRun));
    MainWindow& w = program.w();
    const QLabel* label = w.crashProtection().statusLabel();
    {
        // The journal's writer, started meanwhile, acts as the window does.
        FolderWithoutWriteRight readOnly(folder);
        w.startRun();
        // The label shows the failure as soon as the writer meets it.
        EXPECT_TRUE(processEventsUntil([&] { return !label->isHidden(); }));
    }
    EXPECT_EQ(label->text(), "No crash protection: cannot create the folder " + folder +
                                 "/morvane (Permission denied)");
    program.runToEnd();
    EXPECT_EQ(recorded(w.measurement()), 81);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(QFile::exists(folder + "/morvane"));
}

namespace {

void pressEscape(QWidget& window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

} // namespace

// A journal folder whose disk stops answering (a network home) holds up
// neither the run's start nor Esc: the run stops at once while the
// journal's writer is held, and once the disk answers the journal holds
// every point the window stored.
TEST(CrashProtectionWindow, EscStopsARunWhileTheJournalsDiskHangs) {
    StateFolder state;
    Program program(benchIni(kLongRun));
    MainWindow& w = program.w();
    CrashProtection& protection = w.crashProtection().protection();
    HangingDisk disk([&](const QString& path) { return path.startsWith(state.journals()); });
    w.startRun();
    ASSERT_TRUE(disk.waitUntilHeld()); // in the journal's header
    ASSERT_TRUE(processEventsUntil([&] { return recorded(w.measurement()) >= 100; }));
    pressEscape(w);
    EXPECT_FALSE(w.runInProgress());
    EXPECT_FALSE(disk.heldTooLong());

    disk.release();
    protection.waitForWriters();
    EXPECT_EQ(fileBytes(protection.journalPath()), w.documents().measurementFileBytes());
}

// A save during a run whose target's disk stops answering: the window goes
// on (the run stores points, the journal grows, Esc stops the run), a close
// waits for the save and says so. Once the bytes are on the disk the file
// holds the points stored when Save was given; those stored after keep the
// data unsaved and their journal, so the close that comes back asks.
TEST(CrashProtectionWindow, ASaveDuringARunIsWrittenInTheBackground) {
    StateFolder state;
    Program program(benchIni(kLongRun));
    MainWindow& w = program.w();
    CrashProtection& protection = w.crashProtection().protection();
    const QString target = program.dir.filePath("run.cyc");
    HangingDisk disk([&](const QString& path) { return path == target; });
    w.startRun();
    protection.waitForWriters();
    const QString journal = protection.journalPath();
    ASSERT_TRUE(processEventsUntil([&] { return recorded(w.measurement()) >= 100; }));

    program.prompts->saveChoices = {FileChoice{target, 0}};
    EXPECT_FALSE(w.documents().save()); // not written yet
    const QByteArray snapshot = w.documents().measurementFileBytes();
    const int atSave = recorded(w.measurement());
    ASSERT_TRUE(disk.waitUntilHeld());
    EXPECT_TRUE(processEventsUntil([&] {
        return dataLines(fileBytes(journal)).size() > atSave + 100 &&
               recorded(w.measurement()) > atSave + 100;
    }));
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.graphPanel()->statusPanel->text(), "Saving");
    pressEscape(w);
    EXPECT_FALSE(w.runInProgress());
    EXPECT_FALSE(disk.heldTooLong());
    EXPECT_TRUE(program.prompts->asked.isEmpty());
    EXPECT_TRUE(w.documentFileName().isEmpty());

    program.prompts->answers = {QMessageBox::Cancel};
    disk.release();
    ASSERT_TRUE(processEventsUntil([&] { return !w.documents().savingInBackground(); }));
    EXPECT_EQ(fileBytes(target), snapshot);
    EXPECT_EQ(w.documentFileName(), target);
    EXPECT_FALSE(w.measurement().dataSaved);
    EXPECT_EQ(program.prompts->asked, QStringList{"Data not saved. Save?"});
    protection.waitForWriters();
    EXPECT_EQ(fileBytes(journal), w.documents().measurementFileBytes());
}

// A save during a run that fails in the background is reported with its
// reason; the data stay unsaved, belonging to no file.
TEST(CrashProtectionWindow, ASaveThatFailsInTheBackgroundIsReported) {
    StateFolder state;
    Program program(benchIni(kLongRun));
    MainWindow& w = program.w();
    const QString target = program.dir.filePath("gone/run.cyc");
    w.startRun();
    ASSERT_TRUE(processEventsUntil([&] { return recorded(w.measurement()) >= 10; }));
    program.prompts->saveChoices = {FileChoice{target, 0}};
    w.documents().save();
    ASSERT_TRUE(processEventsUntil([&] { return !w.documents().savingInBackground(); }));
    EXPECT_EQ(program.prompts->errors,
              QStringList{"Unable to write to " + target + "\n" + qt_error_string(ENOENT)});
    EXPECT_FALSE(w.measurement().dataSaved);
    EXPECT_TRUE(w.measurement().newData);
    EXPECT_TRUE(w.documentFileName().isEmpty());
    w.stopRun();
}

// Yes to the question of New, Open or a close during a run: the run stops
// before the save, so the file holds every point the window stored, and no
// journal is left to be called a run that ended unexpectedly.
TEST(CrashProtectionWindow, LeavingARunWithYesSavesEveryPointAndLeavesNoJournal) {
    struct Case {
        const char* command;
        void (*leave)(MainWindow&);
    };
    const Case cases[] = {
        {"New", [](MainWindow& w) { w.newFile(); }},
        {"Open", [](MainWindow& w) { w.openFile(); }},
        {"close", [](MainWindow& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StateFolder state;
        Program program(benchIni(kLongRun));
        MainWindow& w = program.w();
        const QString other = program.dir.filePath("other.cyc");
        ASSERT_TRUE(writeFileBytes(other, w.documents().measurementFileBytes()));
        // What Save would write once the run has ended and stored its last point.
        QByteArray atEnd;
        QObject::connect(&w.acquisition(), &Acquisition::runEnded,
                         [&] { atEnd = w.documents().measurementFileBytes(); });
        w.startRun();
        ASSERT_TRUE(processEventsUntil([&] { return recorded(w.measurement()) >= 500; }));
        ASSERT_TRUE(w.runInProgress());

        const QString saved = program.dir.filePath("run.cyc");
        program.prompts->answers = {QMessageBox::Yes};
        program.prompts->saveChoices = {FileChoice{saved, 0}};
        program.prompts->openChoices = {FileChoice{other, 0}};
        c.leave(w);
        EXPECT_EQ(program.prompts->asked, QStringList{"Data not saved. Save?"});
        EXPECT_FALSE(w.runInProgress());
        ASSERT_FALSE(atEnd.isEmpty());
        EXPECT_EQ(fileBytes(saved), atEnd);
        w.crashProtection().protection().waitForWriters();
        EXPECT_TRUE(QDir(state.journals()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(program.prompts->errors.isEmpty());
    }
}
