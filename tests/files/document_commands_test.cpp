#include "files/document_commands.h"

#include "files/file_test_support.h"
#include "files/run_journal.h"

#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The main window as the commands see it, with the measurement file and the
// text export reduced to marker texts.
class FakeWindow : public DocumentWindow {
public:
    Measurement m;
    QString fileName, caption = "Morvane", status, folder;
    bool running = false;
    QStringList events;

    Measurement& measurement() override { return m; }
    QString documentFileName() const override { return fileName; }
    void setDocumentFileName(const QString& p) override { fileName = p; }
    void setCaption(const QString& c) override { caption = c; }
    QString statusText() const override { return status; }
    void setStatusText(const QString& t) override { status = t; }
    QString initialDirectory() const override { return folder; }
    void setInitialDirectory(const QString& f) override { folder = f; }
    bool runInProgress() const override { return running; }
    void stopRun() override {
        running = false;
        events << "stop";
    }
    QByteArray measurementFileBytes() const override { return "measurement\r\n"; }
    QByteArray textExportBytes() const override { return "text\r\n"; }
    LoadBase loadBase() const override {
        LoadBase b;
        b.stepText = "1";
        b.potentialStep = 0.001;
        b.sweepSpeed = 0.1;
        b.cycleCount = 2;
        b.potMinText = "0";
        b.potMaxText = "1";
        return b;
    }
    void applyLoadedFile(const MeasurementFileContents& c, LoadedMeasurement&& l) override {
        events << "load " + c.description.join(u'|');
        m.load(std::move(l.state), l.startTime);
    }
    void measurementCleared() override { events << "cleared"; }
    void measurementLoaded() override { events << "loaded"; }
    void closeWindow() override { events << "close"; }
    void measurementFileUsed(const QString& path) override { events << "used " + path; }
};

struct Fixture : testing::Test {
    TempProgramDir dir;
    FakeWindow w;
    RecordingPrompts p;
    DocumentCommands docs{w, [this]() -> UserPrompts& { return p; }};

    // A run's data: unsaved, belonging to no file.
    void runStarted() { hold(w, MeasurementState(), false); }
    // `m` held, counting as saved to a file or as new unsaved data.
    static void hold(FakeWindow& w, MeasurementState m, bool saved) {
        w.m.load(std::move(m), {});
        if (saved)
            w.m.markSaved(true);
        else
            w.m.markRecovered();
    }
    static MeasurementState at(int cycleIndex, int pointIndex) {
        MeasurementState m;
        m.cycleIndex = cycleIndex;
        m.pointIndex = pointIndex;
        return m;
    }
    QString path(const char* name) const { return dir.filePath(name); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Asked only when something would be lost: a recorded point, or a text the
// file keeps changed while a measurement is held (one with points recorded,
// or one that belongs to a file).
TEST_F(Fixture, ExitAsksOnlyWhenSomethingWouldBeLost) {
    docs.exit();
    EXPECT_TRUE(p.asked.isEmpty());
    EXPECT_EQ(w.events, QStringList{"close"});

    // New, then a text changed: nothing recorded, no file, nothing asked.
    w.events.clear();
    docs.newDocument();
    docs.fileTextChanged();
    EXPECT_TRUE(w.m.dataSaved());
    docs.exit();
    EXPECT_TRUE(p.asked.isEmpty());
    EXPECT_EQ(w.events, (QStringList{"cleared", "close"}));

    // Points recorded, then saved: a text changed since is asked about.
    MeasurementState points = at(1, 2);
    points.pointsPerCycle = 3;
    points.sweepPotentials = {0, 1, 2, 3};
    points.capacitanceTable = {{}, {1, 2, 3, 4}};
    hold(w, points, false);
    p.saveChoices = {FileChoice{path("run.cyc"), 0}};
    ASSERT_TRUE(docs.save());
    docs.fileTextChanged();
    EXPECT_FALSE(w.m.dataSaved());
    w.events.clear();
    p.answers = {QMessageBox::Cancel};
    docs.exit();
    EXPECT_EQ(p.asked, QStringList{"Data not saved. Save?"});
    EXPECT_TRUE(w.events.isEmpty());

    // A file with no points: its texts are kept by the file alone. Yes
    // saves them to that file, whatever name the save dialog used last.
    hold(w, at(0, 0), true);
    w.fileName = path("opened.cyc");
    docs.saveDialogFileName = path("run.cyc");
    QFile::remove(path("run.cyc"));
    docs.fileTextChanged();
    EXPECT_FALSE(w.m.dataSaved());
    p.answers = {QMessageBox::Yes};
    docs.exit();
    EXPECT_EQ(p.asked.size(), 2);
    EXPECT_EQ(p.saveRequests.size(), 1u); // no dialog: the data belong to a file
    EXPECT_EQ(read(path("opened.cyc")), "measurement\r\n");
    EXPECT_FALSE(QFile::exists(path("run.cyc")));
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_EQ(w.events.last(), "close");
}

TEST_F(Fixture, YesWithACancelledSaveDialogStillGoesOn) {
    hold(w, at(2, 0), false);
    w.fileName = "x";
    p.answers = {QMessageBox::Yes};
    docs.newDocument();
    EXPECT_EQ(p.saveRequests.size(), 1u);
    EXPECT_EQ(w.m.cycleIndex(), 0);
    EXPECT_TRUE(w.fileName.isEmpty());
    EXPECT_EQ(w.caption, "Morvane");
    p.answers = {QMessageBox::Yes};
    docs.exit();
    EXPECT_EQ(w.events.last(), "close");
}

TEST_F(Fixture, CsvAndJsonFiltersExportAndChangeNoDocumentState) {
    runStarted();
    const std::pair<int, const char*> exports[] = {{DocumentCommands::kCsvFilter, "run.csv"},
                                                   {DocumentCommands::kJsonFilter, "run.json"}};
    for (const auto& [filter, name] : exports) {
        p.saveChoices = {FileChoice{path(name), filter}};
        EXPECT_FALSE(docs.save());
        EXPECT_EQ(p.saveRequests.back().filters.at(filter),
                  filter == DocumentCommands::kCsvFilter
                      ? "CSV, for scripts and spreadsheets (*.csv)"
                      : "JSON (*.json)");
        EXPECT_TRUE(read(path(name))
                        .startsWith(filter == DocumentCommands::kCsvFilter
                                        ? "cycle,branch,point,"
                                        : "{\r\n\"format\": \"morvane-measurement\""));
        EXPECT_FALSE(w.m.dataSaved());
        EXPECT_TRUE(w.m.newData());
        EXPECT_EQ(w.fileName, "");
        EXPECT_EQ(w.caption, "Morvane");
    }
}

TEST_F(Fixture, TextFilterExportsAndLeavesTheDataUnsaved) {
    runStarted();
    p.saveChoices = {FileChoice{path("run.txt"), DocumentCommands::kTextFilter}};
    EXPECT_FALSE(docs.save());
    EXPECT_EQ(read(path("run.txt")), "text\r\n");
    EXPECT_FALSE(w.m.dataSaved());
    EXPECT_TRUE(w.m.newData());
    EXPECT_EQ(w.caption, "Morvane");

    // The next Save asks again, with the filter and name kept.
    p.saveChoices = {FileChoice{path("run.cyc"), DocumentCommands::kDataFilter}};
    EXPECT_TRUE(docs.save());
    ASSERT_EQ(p.saveRequests.size(), 2u);
    EXPECT_EQ(p.saveRequests[1].selectedFilter, DocumentCommands::kTextFilter);
    EXPECT_EQ(p.saveRequests[1].fileName, path("run.txt"));
    EXPECT_TRUE(p.saveRequests[1].confirmOverwrite);
    EXPECT_EQ(read(path("run.cyc")), "measurement\r\n");
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_FALSE(w.m.newData());
    EXPECT_EQ(w.fileName, path("run.cyc"));
    EXPECT_EQ(w.caption, "Morvane [run.cyc]");
    EXPECT_EQ(w.folder, dir.path());

    // Saved data: Save writes straight to the same file.
    QFile::remove(path("run.cyc"));
    EXPECT_TRUE(docs.save());
    EXPECT_EQ(p.saveRequests.size(), 2u);
    EXPECT_EQ(read(path("run.cyc")), "measurement\r\n");
}

TEST_F(Fixture, SaveAsAlwaysAsksWithTheCurrentNameAndCancelChangesNothing) {
    hold(w, MeasurementState(), true);
    w.fileName = path("old.cyc");
    docs.saveDialogFilter = DocumentCommands::kTextFilter;
    EXPECT_FALSE(docs.saveAs());
    ASSERT_EQ(p.saveRequests.size(), 1u);
    EXPECT_EQ(p.saveRequests[0].fileName, path("old.cyc"));
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_FALSE(w.m.newData());

    // A loaded measurement can still be exported as text through Save As.
    p.saveChoices = {FileChoice{path("old.txt"), DocumentCommands::kTextFilter}};
    docs.saveAs();
    EXPECT_EQ(read(path("old.txt")), "text\r\n");
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_EQ(w.fileName, path("old.cyc"));
}

TEST_F(Fixture, OpenStopsTheRunThenLoadsAndSaveWritesBackWithoutDialog) {
    {
        QFile f(path("m.cyc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Info]\r\nGold\r\n[Data]\r\n1\r\n2\r\n3\r\n");
    }
    runStarted();
    w.running = true;
    w.status = "Measuring";
    docs.saveDialogFilter = DocumentCommands::kTextFilter; // chosen earlier
    p.openChoices = {FileChoice{path("m.cyc"), 0}};
    p.answers = {QMessageBox::No};
    docs.open();
    EXPECT_EQ(p.asked, QStringList{"Data not saved. Save?"}); // asked as New asks
    EXPECT_EQ(w.events, (QStringList{"stop", "load Gold", "loaded", "used " + path("m.cyc")}));
    EXPECT_EQ(w.m.cycleIndex(), 2);
    EXPECT_EQ(w.m.pointIndex(), 0);
    EXPECT_TRUE(w.m.dataSaved());
    EXPECT_FALSE(w.m.newData());
    EXPECT_EQ(w.status, "");
    EXPECT_EQ(w.caption, "Morvane [m.cyc]");
    EXPECT_EQ(w.folder, dir.path());

    EXPECT_TRUE(docs.save());
    EXPECT_TRUE(p.saveRequests.empty());
    EXPECT_EQ(read(path("m.cyc")), "measurement\r\n");
}

TEST_F(Fixture, FileNamedAlreadyOpensAsOpenDoesAndCountsAsRecent) {
    {
        QFile f(path("named.cyc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Info]\r\nSilver\r\n[Data]\r\n1\r\n");
    }
    EXPECT_TRUE(docs.openFile(path("named.cyc")));
    EXPECT_TRUE(p.openRequests.empty()); // no dialog
    EXPECT_EQ(w.events, (QStringList{"load Silver", "loaded", "used " + path("named.cyc")}));
    EXPECT_EQ(w.caption, "Morvane [named.cyc]");

    // A file that is gone: Open's message, nothing changes, nothing is remembered.
    w.events.clear();
    EXPECT_FALSE(docs.openFile(path("gone.cyc")));
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].startsWith("Cannot open " + path("gone.cyc")))
        << p.errors[0].toStdString();
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_EQ(w.caption, "Morvane [named.cyc]");

    // Unsaved data are asked about first; Cancel keeps them.
    runStarted();
    p.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(docs.openFile(path("named.cyc")));
    EXPECT_TRUE(w.events.isEmpty());

    // A measurement file saved counts as recent too.
    p.saveChoices = {FileChoice{path("saved.cyc"), DocumentCommands::kDataFilter}};
    p.answers = {};
    EXPECT_TRUE(docs.saveAs());
    EXPECT_EQ(w.events, QStringList{"used " + path("saved.cyc")});
}

TEST_F(Fixture, SkippedValuesAreReportedInTheStatus) {
    {
        QFile f(path("long.cyc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Data]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    }
    p.openChoices = {FileChoice{path("long.cyc"), 0}};
    docs.open();
    // Two cycles of 3 points hold 5 recorded values.
    EXPECT_EQ(w.status, "3 values skipped");
}

TEST_F(Fixture, FailedOpenAndSaveChangeNothing) {
    runStarted();
    w.status = "Ready";
    p.openChoices = {FileChoice{path("missing.cyc"), 0}};
    p.answers = {QMessageBox::No};
    docs.open();
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].contains("missing.cyc"));
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_EQ(w.status, "Ready");
    EXPECT_FALSE(w.m.dataSaved());

    p.saveChoices = {FileChoice{path("no/such/folder/x.cyc"), 0}};
    EXPECT_FALSE(docs.save());
    ASSERT_EQ(p.errors.size(), 2);
    EXPECT_TRUE(p.errors[1].contains("x.cyc"));
    EXPECT_FALSE(w.m.dataSaved());
    EXPECT_TRUE(w.m.newData());
    EXPECT_TRUE(w.fileName.isEmpty());
    EXPECT_EQ(w.caption, "Morvane");
    EXPECT_EQ(w.status, "Ready");
}

// A writable file in a folder the operator may not write: the save cannot
// make its temporary file there. One question says so with the reason and
// offers Save As; Yes opens the save dialog on the same name, and the file
// goes where the operator chooses.
TEST_F(Fixture, AFolderThatRefusesTheSafeSaveOffersSaveAs) {
    const QString locked = path("run.cyc");
    ASSERT_TRUE(writeFileBytes(locked, "old\r\n"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup);
    TempProgramDir elsewhere; // open to everybody, as the test acts as nobody
    QFile::setPermissions(elsewhere.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther);
    w.fileName = locked;
    hold(w, MeasurementState(), true); // opened from that file
    p.answers = {QMessageBox::Yes};
    p.saveChoices = {FileChoice{elsewhere.filePath("run.cyc"), DocumentCommands::kDataFilter}};
    {
        FolderWithoutWriteRight readOnly(dir.path());
        // The file is written on a thread of its own: the superuser acts as
        // "nobody" in every thread meanwhile.
        struct EveryThreadActsAsNobody {
            bool set = geteuid() == 0 && seteuid(65534) == 0;
            ~EveryThreadActsAsNobody() {
                if (set)
                    (void)seteuid(0);
            }
        } nobody;
        EXPECT_TRUE(docs.save());
    }
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join('\n').toStdString();
    ASSERT_EQ(p.asked.size(), 1);
    EXPECT_TRUE(
        p.asked[0].startsWith("Unable to write to " + locked + "\n" + qt_error_string(EACCES)))
        << p.asked[0].toStdString();
    EXPECT_TRUE(p.asked[0].contains("A safe save writes the new file beside the old one first"))
        << p.asked[0].toStdString();
    ASSERT_EQ(p.saveRequests.size(), 1u);
    EXPECT_EQ(p.saveRequests[0].fileName, locked);
    EXPECT_EQ(fileBytes(locked), "old\r\n");
    EXPECT_EQ(fileBytes(elsewhere.filePath("run.cyc")), "measurement\r\n");
    EXPECT_EQ(w.fileName, elsewhere.filePath("run.cyc"));
}

// Every command that would drop unsaved data asks first; Yes runs the save,
// and only a save the operator cancelled (or a text export) lets the command
// go on. A save that failed stops it with the data, the run and the file
// name as they were.
TEST_F(Fixture, YesThenAFailedSaveStopsTheCommandThatAsked) {
    {
        QFile f(path("other.cyc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Data]\r\n1\r\n");
    }
    enum class Outcome { Cancelled, Exported, Failed };
    struct Case {
        const char* command;
        Outcome save;
        bool goesOn;
    };
    const Case cases[] = {
        {"new", Outcome::Cancelled, true},  {"new", Outcome::Exported, true},
        {"new", Outcome::Failed, false},    {"open", Outcome::Cancelled, true},
        {"open", Outcome::Failed, false},   {"exit", Outcome::Cancelled, true},
        {"exit", Outcome::Failed, false},   {"close", Outcome::Cancelled, true},
        {"close", Outcome::Exported, true}, {"close", Outcome::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(int(c.save)));
        FakeWindow win;
        RecordingPrompts answers;
        DocumentCommands commands{win, [&]() -> UserPrompts& { return answers; }};
        hold(win, at(2, 0), false);
        win.running = true;
        win.fileName = path("old.cyc");
        answers.answers = {QMessageBox::Yes};
        if (c.save == Outcome::Exported)
            answers.saveChoices = {FileChoice{path("export.txt"), DocumentCommands::kTextFilter}};
        if (c.save == Outcome::Failed)
            answers.saveChoices = {FileChoice{path("no/such/folder/x.cyc"), 0}};
        answers.openChoices = {FileChoice{path("other.cyc"), 0}};

        const QString command = c.command;
        bool mayClose = false;
        if (command == "new")
            commands.newDocument();
        else if (command == "open")
            commands.open();
        else if (command == "exit")
            commands.exit();
        else
            mayClose = commands.confirmClose();

        EXPECT_EQ(answers.asked, QStringList{"Data not saved. Save?"});
        EXPECT_EQ(answers.saveRequests.size(), 1u);
        EXPECT_EQ(answers.errors.size(), c.save == Outcome::Failed ? 1 : 0);
        // Yes leaves the measurement: the run stops before the save,
        // whatever comes of it.
        ASSERT_FALSE(win.events.isEmpty());
        EXPECT_EQ(win.events.first(), "stop");
        EXPECT_FALSE(win.running);
        const bool wentOn = mayClose || win.events.size() > 1;
        EXPECT_EQ(wentOn, c.goesOn) << win.events.join(',').toStdString();
        if (!c.goesOn) {
            EXPECT_EQ(win.m.cycleIndex(), 2);
            EXPECT_FALSE(win.m.dataSaved());
            EXPECT_EQ(win.fileName, path("old.cyc"));
        }
    }
}

TEST_F(Fixture, AClosePathAsksOnceForTheSameUnsavedData) {
    hold(w, at(1, 5), false);
    p.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(docs.confirmClose());
    p.answers = {QMessageBox::No};
    docs.exit(); // asks, then the window's close finds the question answered
    EXPECT_EQ(w.events, QStringList{"close"});
    EXPECT_TRUE(docs.confirmClose());
    EXPECT_EQ(p.asked.size(), 2);
    // A point measured since is data the operator was not asked about.
    hold(w, at(1, 6), false);
    p.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(docs.confirmClose());
    EXPECT_EQ(p.asked.size(), 3);
}

// The run's journal goes once the data are saved or the operator drops them
// with No; data that leave unsaved otherwise (Yes, then the save dialog
// cancelled) keep it for the next start, and Cancel keeps it held.
TEST(DocumentJournal, GoesWithSavedOrDroppedDataOnly) {
    // A desk of its own for each case.
    struct Desk {
        TempProgramDir dir;
        FakeWindow w;
        RecordingPrompts p;
        DocumentCommands docs{w, [this]() -> UserPrompts& { return p; }};
        QString path(const char* name) const { return dir.filePath(name); }
    };
    enum class Kept { No, Held, ForTheNextStart };
    struct Case {
        const char* name;
        std::function<void(Desk&)> act;
        Kept kept;
    };
    const Case cases[] = {
        {"save",
         [](Desk& f) {
             f.p.saveChoices = {FileChoice{f.path("run.cyc"), 0}};
             f.docs.save();
         },
         Kept::No},
        {"text export", // still unsaved
         [](Desk& f) {
             f.p.saveChoices = {FileChoice{f.path("run.txt"), DocumentCommands::kTextFilter}};
             f.docs.save();
         },
         Kept::Held},
        {"failed save",
         [](Desk& f) {
             f.p.saveChoices = {FileChoice{f.path("no/such/folder/run.cyc"), 0}};
             f.docs.save();
         },
         Kept::Held},
        {"New, No",
         [](Desk& f) {
             f.p.answers = {QMessageBox::No};
             f.docs.newDocument();
         },
         Kept::No},
        {"Exit, Yes, saved",
         [](Desk& f) {
             f.p.answers = {QMessageBox::Yes};
             f.p.saveChoices = {FileChoice{f.path("run.cyc"), 0}};
             f.docs.exit();
         },
         Kept::No},
        {"Exit, Yes, save dialog cancelled",
         [](Desk& f) {
             f.p.answers = {QMessageBox::Yes};
             f.docs.exit();
         },
         Kept::ForTheNextStart},
        {"close, Cancel",
         [](Desk& f) {
             f.p.answers = {QMessageBox::Cancel};
             f.docs.confirmClose();
         },
         Kept::Held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk f;
        CrashProtection protection(f.path("state"));
        f.docs.setCrashProtection(&protection);
        Fixture::hold(f.w, MeasurementState(), false);
        protection.runStarted(f.docs.measurementFileBytes(), 1e-9, 2);
        protection.runStopped(false);
        protection.waitForWriters();
        const QString journal = protection.journalPath();
        ASSERT_TRUE(QFile::exists(journal));
        c.act(f);
        protection.waitForWriters();
        EXPECT_EQ(QFile::exists(journal), c.kept != Kept::No);
        EXPECT_EQ(findOrphanedJournals(f.path("state")).size(),
                  c.kept == Kept::ForTheNextStart ? 1u : 0u);
    }
}

// A recovered journal comes back as a run that was never saved: no file
// name, the data unsaved, its indices where the journal ends.
TEST_F(Fixture, ARecoveredJournalIsUnsavedDataOfNoFile) {
    w.fileName = path("earlier.cyc");
    w.caption = "Morvane [earlier.cyc]";
    const QByteArray journal = "[Info]\r\nGold\r\n[Data]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6";
    EXPECT_TRUE(docs.openRecovered(journalContents(journal), path("run-x.cyc")));
    EXPECT_TRUE(p.asked.isEmpty()); // nothing unsaved was held
    EXPECT_EQ(w.events, (QStringList{"load Gold", "loaded"}));
    EXPECT_EQ(w.m.cycleIndex(), 2); // cycles of 3 points: 3 + 2, the torn "6" left out
    EXPECT_EQ(w.m.pointIndex(), 2);
    EXPECT_FALSE(w.m.dataSaved());
    EXPECT_TRUE(w.m.newData());
    EXPECT_TRUE(w.fileName.isEmpty());
    EXPECT_EQ(w.caption, "Morvane");

    // A second one asks about the first, which is unsaved data now.
    p.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(docs.openRecovered(journalContents(journal), path("run-y.cyc")));
    EXPECT_EQ(p.asked, QStringList{"Data not saved. Save?"});
    EXPECT_EQ(w.events.size(), 2);
}

TEST(DocumentCaption, ShowsTheNameWithoutTheFolder) {
    EXPECT_EQ(documentCaption(""), "Morvane");
    EXPECT_EQ(documentCaption("/data/runs/gold 1.cyc"), "Morvane [gold 1.cyc]");
}

} // namespace
