#pragma once

#include "core/contract_check.h"
#include "files/measurement_file.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A run journal is an ordinary measurement file written while its run goes
// on: the setup lines, the description and "[Data]" as Save writes them,
// then one line per recorded point, appended as the points are stored. If
// the program dies, the journal holds the run up to its last durable write,
// and the next start offers it back. Journals live in the user's state
// folder, one file per run, named "run-<UTC start>-<process>.cyc".
//
// While a journal's measurement is alive, the program that made it holds an
// exclusive lock (flock) on it: a journal that can be locked belongs to no
// running program, and a journal that cannot is left alone.

// The folder of the journals: $XDG_STATE_HOME/morvane when that names an
// absolute path, else ~/.local/state/morvane.
QString journalFolder();

// A journal file this process holds open and locked. Closing it (by
// destruction or release) gives up the lock and leaves the file.
class HeldJournal {
public:
    HeldJournal() = default;
    HeldJournal(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~HeldJournal() { release(); }
    HeldJournal(HeldJournal&& other) noexcept;
    HeldJournal& operator=(HeldJournal&& other) noexcept;
    HeldJournal(const HeldJournal&) = delete;
    HeldJournal& operator=(const HeldJournal&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    // When the run began, from the file name (invalid when it names none).
    QDateTime startedUtc() const;

    // Deletes the file, then gives up the lock; false with the reason in
    // `error` when the file could not be deleted.
    bool remove(QString* error = nullptr);
    // Gives up the lock and leaves the file.
    void release();

private:
    int fd_ = -1;
    QString path_;
};

// The journals in `folder` that no running program holds, newest first, each
// now locked by this process, so that another copy starting at the same time
// does not offer it too. Half-made journals (hidden temporary files) that no
// program holds and that are older than a minute are removed.
std::vector<HeldJournal> findOrphanedJournals(const QString& folder);

// A journal read as the Open command reads a measurement file, except that
// the data end with the last whole line: a line torn by a crash or a power
// cut (no line end, or bytes the disk never received, which read back as
// zero bytes) and everything after it are left out.
std::optional<MeasurementFileContents> readJournal(const QString& path, QString* error = nullptr);
// The same on bytes already read.
MeasurementFileContents journalContents(QByteArray bytes);

// One journal being written, entirely on a writer thread of its own, so
// that a disk that stops answering (a network home) never holds up the
// window: the writer makes the folder where needed and the journal holding
// `header`, made durable before the journal gets its name so that a journal
// always has its whole header; then it writes what append() queued at least
// every kWriteInterval and makes it durable (fdatasync) at least every
// kSyncInterval after it was written. The journal stays locked until it is
// let go or removed. finish(), letGo() and remove() only ask; the writer
// does the rest. A journal that cannot be made, and a write that fails, end
// the writing for good; failure() then says why. The journal belongs to the
// thread that made it: append(), finish(), letGo() and remove() are called
// there only, and append() only until the journal is finished.
class RunJournal {
public:
    static constexpr std::chrono::milliseconds kWriteInterval{100};
    static constexpr std::chrono::milliseconds kSyncInterval{800};

    // Starts the writer of a new journal in `folder`. `unitFactor` and
    // `decimals` (fileDataDecimals) fix how its data lines are written.
    // `failed`, when given, is called on the writer thread when the writing
    // fails (it should only post a message to its owner's thread).
    RunJournal(QString folder, QByteArray header, double unitFactor, int decimals,
               std::function<void()> failed = {});
    // Finishes and lets go unless told other, and waits for the writer.
    ~RunJournal();

    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Queues capacitances (farads) to be written, in order.
    void append(const double* farads, size_t count);
    // Asks the writer to write and sync what is queued; later appends are
    // dropped. The journal stays locked. Returns at once.
    void finish();
    // Asks the writer to finish, give up the lock and end: the file stays
    // for the next start. Returns at once.
    void letGo();
    // Asks the writer to end without writing and delete the file. Returns
    // at once.
    void remove();
    // The writer ended; wait() waits for that (after letGo() or remove()).
    bool done() const { return done_.load(std::memory_order_acquire); }
    void wait();
    // Waits until the file is made (or could not be); until, after
    // finish(), what was queued is written and synced.
    void waitUntilMade();
    void waitUntilWritten();
    // No more calls of the `failed` function given at the start.
    void forgetFailureCall();

    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // Why there is no journal: "cannot create the folder <folder> (<reason>)",
    // "cannot create a journal in <folder> (<reason>)", "cannot write a
    // journal in <folder> (<reason>)", or "cannot write <path> (<reason>)"
    // once a write or sync failed.
    QString failure() const;
    // The journal's file, once it has been made (empty before).
    QString path() const;

private:
    void writerLoop();
    bool make();
    void fail(const QString& message);
    void fail(const char* what, int errorNumber);

    const OwnerThread owner_; // appends, finishes and lets go
    const QString folder_;
    const QByteArray header_;
    const double unitFactor_;
    const int decimals_;
    HeldJournal file_; // the writer's own

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<double> queued_; // guarded by mutex_
    bool stopping_ = false;      // guarded by mutex_
    bool discard_ = false;       // guarded by mutex_
    bool letGo_ = false;         // guarded by mutex_
    bool written_ = false;       // guarded by mutex_: the writing has ended
    QString failure_;            // guarded by mutex_
    QString path_;               // guarded by mutex_
    bool made_ = false;          // guarded by mutex_: tried to make the file
    std::mutex failedCallMutex_;
    std::function<void()> failedCall_; // guarded by failedCallMutex_
    std::atomic<bool> failed_{false};
    std::atomic<bool> done_{false};
    std::thread writer_;
};

// Keeps a journal for the measurement the program holds, in step with it: a
// run gets a new journal; its recorded points go into it as they are
// stored; the journal goes once the measurement is saved to a file or the
// operator drops it. A journal that cannot be made or written never stops
// the run: statusText() then says so. Nothing here waits for the disk: the
// journals' files are made, written, synced and deleted on threads of their
// own, and only the destructor waits for those to end.
class CrashProtection {
public:
    explicit CrashProtection(QString folder);
    // A journal still held is finished and left for the next start; waits
    // until every journal let go is written or deleted.
    ~CrashProtection();

    CrashProtection(const CrashProtection&) = delete;
    CrashProtection& operator=(const CrashProtection&) = delete;

    // A run begins: `fileBytes` is the measurement file Save would write now
    // (setup, description, "[Data]" and the points recorded so far),
    // `unitFactor` and `capDecimals` what Save writes the data with.
    void runStarted(QByteArrayView fileBytes, double unitFactor, int capDecimals);
    // Queues `count` recorded points of `m`, the first of them number
    // `first` of forEachRecordedPoint's walk (as Measurement::pointsStored
    // gives them).
    void pointsStored(const MeasurementState& m, int first, int count);
    // The run stopped: its journal is written and made durable, or deleted
    // when the data are saved.
    void runStopped(bool dataSaved);

    // The measurement was saved to a file: its journal goes, unless a run
    // still adds points to it (then it goes when the run stops saved).
    void measurementSaved();
    // The operator dropped the measurement: its journal goes.
    void measurementDropped();
    // The measurement leaves the program unsaved without the operator
    // dropping it: its journal is left for the next start.
    void measurementLeft();
    // A recovered journal is the measurement now held.
    void adopt(HeldJournal journal);

    // "No crash protection: <reason>" while the measurement held lacks the
    // journal it should have; empty otherwise.
    QString statusText() const;
    // Called on a journal's writer thread when the journal of the
    // measurement held fails, so that its owner can show statusText() at
    // once: it should only post a message to the owner's thread.
    void setFailureCall(std::function<void()> call);
    // Waits until the journals let go (and the one of a stopped run) are
    // written or deleted, and the one of a run going on is made: for tests,
    // and for a program that ends.
    void waitForWriters();
    // The journal of the measurement held (empty when none).
    QString journalPath() const;
    bool running() const { return running_; }

private:
    void dropJournal(bool deleteFile);

    QString folder_;
    std::unique_ptr<RunJournal> journal_; // the journal of the run's measurement
    HeldJournal adopted_;                 // or a recovered one
    bool running_ = false;
    std::function<void()> failureCall_;
    // Journals let go whose writers may still be busy, and recovered
    // journals being deleted.
    std::vector<std::unique_ptr<RunJournal>> leaving_;
    std::vector<std::future<void>> removals_;
};
