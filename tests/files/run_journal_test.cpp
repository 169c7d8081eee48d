#include "files/run_journal.h"

#include "file_test_support.h"
#include "measurement/run_guard.h"
#include "support/measurement_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/file.h>
#include <thread>

namespace {

// 0 .. 2 mV in 1 mV steps (pointsPerCycle 4), 2 cycles, 10 ms per point,
// capacitances in nF shown with 2 decimals.
SetupTexts setupTexts() {
    return savedSetupTexts(
        {.potMin = "0", .potMax = "2", .sweepSpeed = "100", .step = "1", .cycles = "2"});
}
const QStringList kDescription{"Cell 4", "0.1 M KCl"};
constexpr double kNanofarad = 1e-9;
constexpr int kCapDecimals = 2;

LoadBase loadBase() {
    LoadBase b;
    b.unitIndex = 1;
    b.scaleUnitFactor = kNanofarad;
    return b;
}

// The run of setupTexts(), nothing measured yet.
MeasurementState twoCycles() {
    return newRun(2, 0.002, 0.001);
}

// A meter whose readings carry more digits than the file keeps, on a clock
// that moves 1.3 ms per reading.
struct TickingInstruments final : RunInstruments {
    double t = 0;
    int n = 0;
    double timerTime() override { return t += 0.0013; }
    double meterCapacitance() override { return kNanofarad * (10 + 0.1234567 * ++n); }
    void meterSetPotential(double) override {}
    void timerReset() override { t = 0; }
    void timerStart() override {}
};
struct NoDisplay final : RunDisplay {
    void pointStored(const StoredPoint&) override {}
    void cycleStarted(double, double) override {}
};

QByteArray saveBytes(const MeasurementState& m) {
    return measurementFileBytes(setupTexts(), kDescription, m, kNanofarad, kCapDecimals);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

struct JournalTest : testing::Test {
    QTemporaryDir state;
    QString folder() const { return state.filePath("morvane"); }

    // Runs `m` in short slices, telling `protection` after each, until
    // `recorded` points are recorded or the run ends by itself.
    static void run(MeasurementState& m, CrashProtection& protection, int recorded) {
        TickingInstruments instruments;
        NoDisplay display;
        auto count = [&] { return (m.cycleIndex - 1) * (m.pointsPerCycle + 1) + m.pointIndex; };
        while (count() < recorded) {
            const int first = recordedPointCount(m);
            const SliceEnd end = measurementSlice(m, instruments, display, 0.004);
            protection.pointsStored(m, first, recordedPointCount(m) - first);
            if (end == SliceEnd::LastCycleDone)
                break;
        }
    }
};

} // namespace

// However far a run got, its journal holds exactly what Save would write at
// that moment, and Open lays it out with the run's indices: a cycle change
// carries the shared point into both cycles, and the final point of a run
// that ended by itself is no recorded point.
TEST_F(JournalTest, HoldsWhatSaveWritesAndOpensWithTheRunsIndices) {
    for (const int recorded : {0, 3, 5, 6, 9, 1000}) {
        SCOPED_TRACE(recorded);
        MeasurementState m = twoCycles();
        CrashProtection protection(folder());
        protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
        run(m, protection, recorded);
        protection.runStopped(false);
        protection.waitForWriters();
        ASSERT_TRUE(protection.statusText().isEmpty()) << protection.statusText().toStdString();
        const QString path = protection.journalPath();
        if (recorded == 1000) { // ended by itself
            EXPECT_EQ(m.cycleIndex, 2);
            EXPECT_EQ(m.pointIndex, 4);
        }

        const QByteArray journal = fileBytes(path);
        EXPECT_EQ(journal, saveBytes(m));
        const LoadOutcome opened = loadMeasurementFile(journalContents(journal), loadBase());
        ASSERT_TRUE(opened.loaded);
        const int expectedCycle = std::max(1, m.cycleIndex);
        EXPECT_EQ(opened.loaded->state.cycleIndex, expectedCycle);
        EXPECT_EQ(opened.loaded->state.pointIndex, m.pointIndex);
        protection.measurementDropped();
        protection.waitForWriters();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A journal takes points from the thread that made it, and only until it is
// finished: a checked build stops the program at any other append.
TEST_F(JournalTest, OnlyItsOwnerAppendsAndOnlyWhileItIsOpen) {
#ifdef MORVANE_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const double farads[] = {1e-9, 2e-9};
    EXPECT_DEATH(
        {
            RunJournal journal(folder(), "head\r\n", kNanofarad, kCapDecimals);
            journal.finish();
            journal.append(farads, 2);
        },
        "Broken contract");
    EXPECT_DEATH(
        {
            RunJournal journal(folder(), "head\r\n", kNanofarad, kCapDecimals);
            std::thread other([&] { journal.append(farads, 2); });
            other.join();
        },
        "Broken contract");
#else
    GTEST_SKIP() << "the contract checks are off in this build";
#endif
}

// The points reach the file while the run goes on, without waiting for
// the run to stop.
TEST_F(JournalTest, PointsReachTheFileWhileTheRunGoesOn) {
    MeasurementState m = twoCycles();
    CrashProtection protection(folder());
    protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
    run(m, protection, 3);
    const QByteArray wanted = saveBytes(m);
    QByteArray onDisk;
    for (int i = 0; i < 500 && onDisk != wanted; ++i) {
        QThread::msleep(10);
        onDisk = fileBytes(protection.journalPath());
    }
    EXPECT_EQ(onDisk, wanted);
    EXPECT_TRUE(protection.running());
}

// A crash may end the journal anywhere in its last line: whatever part of
// it is on the disk, recovery gives the points before it, and nothing else.
// Blocks the disk never received, which read back as zero bytes, end it too.
TEST_F(JournalTest, ATornLastLineIsLeftOut) {
    MeasurementState m = twoCycles();
    CrashProtection protection(folder());
    protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
    run(m, protection, 7);
    protection.runStopped(false);
    protection.waitForWriters();
    const QString path = protection.journalPath();
    const QByteArray whole = fileBytes(path);
    ASSERT_TRUE(whole.endsWith("\r\n"));
    const qsizetype lastLine = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    ASSERT_GT(whole.size() - lastLine, 4); // "10.1235\r\n" and the like

    const LoadOutcome full = loadMeasurementFile(journalContents(whole), loadBase());
    ASSERT_TRUE(full.loaded);
    ASSERT_EQ(full.loaded->dataLines, 7);
    MeasurementState before = full.loaded->state;
    before.pointIndex = 1; // cycle 2 holds one recorded point before the last line

    auto expectSixPoints = [&](const QByteArray& bytes) {
        const LoadOutcome torn = loadMeasurementFile(journalContents(bytes), loadBase());
        ASSERT_TRUE(torn.loaded);
        const MeasurementState& t = torn.loaded->state;
        EXPECT_EQ(torn.loaded->dataLines, 6);
        EXPECT_EQ(t.cycleIndex, 2);
        EXPECT_EQ(t.pointIndex, 1);
        std::vector<double> got, wanted;
        forEachRecordedPoint(t, [&](int, int, double v) { got.push_back(v); });
        forEachRecordedPoint(before, [&](int, int, double v) { wanted.push_back(v); });
        EXPECT_EQ(got, wanted);
    };
    for (qsizetype cut = lastLine; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        expectSixPoints(whole.left(cut));
        // The size of the file reached further than the bytes that came.
        expectSixPoints(whole.left(cut) + QByteArray(whole.size() - cut + 4096, '\0'));
    }
    // The last line zeroed whole, its line end included.
    expectSixPoints(whole.left(lastLine) + QByteArray(whole.size() - lastLine, '\0'));
}

// A journal is held while its measurement lives: only journals of programs
// that no longer run are found, newest first, and the finder holds them so
// that a second copy starting meanwhile does not offer them too.
TEST_F(JournalTest, OnlyJournalsNobodyHoldsAreFoundNewestFirst) {
    MeasurementState m = twoCycles();
    std::vector<QString> made;
    for (int i = 0; i < 3; ++i) {
        auto protection = std::make_unique<CrashProtection>(folder());
        protection->runStarted(saveBytes(m), kNanofarad, kCapDecimals);
        protection->waitForWriters();
        made.push_back(protection->journalPath());
        protection.reset(); // the program ends with the run unsaved
        // Each journal's name gives its start to the millisecond.
        QThread::msleep(3);
    }
    CrashProtection running(folder());
    running.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
    running.waitForWriters();

    std::vector<HeldJournal> found = findOrphanedJournals(folder());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path(), made[2]);
    EXPECT_EQ(found[1].path(), made[1]);
    EXPECT_EQ(found[2].path(), made[0]);
    EXPECT_LT(found[1].startedUtc(), found[0].startedUtc());
    EXPECT_TRUE(findOrphanedJournals(folder()).empty()); // all held now

    // The running run's journal is held by its own open file: even another
    // open file of the same program cannot take it.
    const int fd = ::open(QFile::encodeName(running.journalPath()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    found.clear();
    EXPECT_EQ(findOrphanedJournals(folder()).size(), 3u);
}

// A state folder that may not be written, and a disk that runs full while
// the run goes on: the run is not stopped, and the status says why there is
// no crash protection.
TEST_F(JournalTest, AJournalThatCannotBeMadeOrWrittenIsReported) {
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        FolderWithoutWriteRight readOnly(folder());
        MeasurementState m = twoCycles();
        CrashProtection protection(folder() + "/sub");
        protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
        protection.waitForWriters();
        EXPECT_TRUE(protection.journalPath().isEmpty());
        EXPECT_EQ(protection.statusText().toStdString(),
                  ("No crash protection: cannot create the folder " + folder() +
                   "/sub (Permission denied)")
                      .toStdString());
        run(m, protection, 1000);
        protection.runStopped(false);
        EXPECT_EQ(m.pointIndex, 4);
    }
    EXPECT_TRUE(filesIn(folder()).isEmpty());

    MeasurementState m = twoCycles();
    CrashProtection protection(folder());
    const QByteArray header = saveBytes(m);
    {
        FileSizeLimit fullDisk(static_cast<rlim_t>(header.size() + 20));
        ASSERT_TRUE(fullDisk.set());
        protection.runStarted(header, kNanofarad, kCapDecimals);
        protection.waitForWriters();
        ASSERT_TRUE(protection.statusText().isEmpty()) << protection.statusText().toStdString();
        run(m, protection, 1000);
        protection.runStopped(false);
        protection.waitForWriters();
    }
    EXPECT_EQ(m.pointIndex, 4);
    EXPECT_TRUE(protection.statusText().startsWith("No crash protection: cannot write " +
                                                   protection.journalPath()))
        << protection.statusText().toStdString();
    EXPECT_TRUE(protection.statusText().contains(qt_error_string(EFBIG)));
    // What reached the disk still opens, up to its last whole line.
    const LoadOutcome kept =
        loadMeasurementFile(journalContents(fileBytes(protection.journalPath())), loadBase());
    ASSERT_TRUE(kept.loaded);
    EXPECT_EQ(kept.loaded->dataLines, 2); // 20 bytes of room: two lines of 9 and a torn one
}

// Saved or dropped, the measurement needs no journal; a save during a run
// keeps it until the run stops, since later points are not in the file.
TEST_F(JournalTest, SavedOrDroppedMeasurementsLoseTheirJournal) {
    struct Case {
        const char* name;
        std::function<void(CrashProtection&, MeasurementState&)> act;
        bool kept;
    };
    const Case cases[] = {
        {"saved after the run",
         [](CrashProtection& p, MeasurementState& m) {
             p.runStopped(false);
             m.dataSaved = true;
             p.measurementSaved();
         },
         false},
        {"saved during the run, stopped saved",
         [](CrashProtection& p, MeasurementState&) {
             p.measurementSaved();
             p.runStopped(true);
         },
         false},
        {"saved during the run, a point stored after it",
         [](CrashProtection& p, MeasurementState&) {
             p.measurementSaved();
             p.runStopped(false);
         },
         true},
        {"dropped during the run",
         [](CrashProtection& p, MeasurementState&) {
             p.measurementDropped();
             p.runStopped(false);
         },
         false},
        {"left unsaved", [](CrashProtection& p, MeasurementState&) { p.measurementLeft(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementState m = twoCycles();
        CrashProtection protection(folder());
        protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
        protection.waitForWriters();
        const QString path = protection.journalPath();
        run(m, protection, 3);
        c.act(protection, m);
        protection.waitForWriters();
        EXPECT_EQ(QFile::exists(path), c.kept);
        QFile::remove(path);
    }
}

// A journal folder whose disk stops answering, whether in the journal's
// first write (its header) or later in its lines, holds up none of the
// calls the window makes: the run's stop, a new run, the measurement
// saved or dropped all return while the writer is held. Once the disk
// answers again, a stopped run's journal holds every point and a dropped
// one is gone.
TEST_F(JournalTest, ADiskThatStopsAnsweringHoldsUpNothing) {
    struct Case {
        const char* name;
        bool inHeader;
        bool dropped;
    };
    for (const Case c :
         {Case{"header, stopped", true, false}, Case{"header, dropped", true, true},
          Case{"lines, stopped", false, false}, Case{"lines, dropped", false, true}}) {
        SCOPED_TRACE(c.name);
        MeasurementState m = twoCycles();
        CrashProtection protection(folder());
        std::optional<HangingDisk> disk;
        if (c.inHeader)
            disk.emplace([](const QString& path) { return path.endsWith(".tmp"); });
        protection.runStarted(saveBytes(m), kNanofarad, kCapDecimals);
        if (!c.inHeader) {
            protection.waitForWriters();
            disk.emplace([](const QString& path) { return path.endsWith(".cyc"); });
        }
        run(m, protection, 6);
        ASSERT_TRUE(disk->waitUntilHeld());

        protection.runStopped(false);
        if (c.dropped)
            protection.measurementDropped();
        MeasurementState next = twoCycles();
        CrashProtection other(folder()); // a second run's journal is not held up either
        other.runStarted(saveBytes(next), kNanofarad, kCapDecimals);
        other.measurementDropped();
        EXPECT_FALSE(disk->heldTooLong());

        disk->release();
        protection.waitForWriters();
        other.waitForWriters();
        EXPECT_FALSE(disk->heldTooLong());
        EXPECT_TRUE(protection.statusText().isEmpty()) << protection.statusText().toStdString();
        if (c.dropped) {
            EXPECT_TRUE(filesIn(folder()).isEmpty()) << filesIn(folder()).join(' ').toStdString();
        } else {
            EXPECT_EQ(fileBytes(protection.journalPath()), saveBytes(m));
            QFile::remove(protection.journalPath());
        }
        disk.reset();
    }
}
