#pragma once

#include "files/measurement_file.h"
#include "measurement/measurement_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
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

// One journal being written. append() only queues the values; a writer
// thread of the journal writes them at least every kWriteInterval and makes
// them durable (fdatasync) at least every kSyncInterval after they were
// written, and finish() writes and syncs the rest. A write that fails ends
// the writing for good; failure() then says why.
class RunJournal {
public:
    static constexpr std::chrono::milliseconds kWriteInterval{100};
    static constexpr std::chrono::milliseconds kSyncInterval{800};

    // Makes the folder where needed, then a new journal in it holding
    // `header`, made durable before the journal gets its name, so that a
    // journal always has its whole header. `unitFactor` and `decimals`
    // (fileDataDecimals) fix how its data lines are written. Null with the
    // reason in `error` when the journal cannot be made.
    static std::unique_ptr<RunJournal> create(const QString& folder, QByteArrayView header,
                                              double unitFactor, int decimals,
                                              QString* error = nullptr);
    ~RunJournal(); // finishes; the file stays

    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Queues capacitances (farads) to be written, in order.
    void append(const double* farads, size_t count);
    // Writes and syncs what is queued and ends the writer; later appends are
    // dropped.
    void finish();
    // Ends the writer without writing and deletes the file.
    bool remove(QString* error = nullptr);

    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // "cannot write <path> (<reason>)", once a write or sync failed.
    QString failure() const;
    const QString& path() const { return file_.path(); }

private:
    RunJournal(HeldJournal file, double unitFactor, int decimals);
    void writerLoop();
    void fail(const char* what, int errorNumber);

    HeldJournal file_;
    const double unitFactor_;
    const int decimals_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<double> queued_; // guarded by mutex_
    bool stopping_ = false;      // guarded by mutex_
    bool discard_ = false;       // guarded by mutex_
    QString failure_;            // guarded by mutex_
    std::atomic<bool> failed_{false};
    std::thread writer_;
};

// Keeps a journal for the measurement the program holds, in step with it: a
// run gets a new journal; its recorded points go into it as they are
// stored; the journal goes once the measurement is saved to a file or the
// operator drops it. A journal that cannot be made or written never stops
// the run: statusText() then says so.
class CrashProtection {
public:
    explicit CrashProtection(QString folder);
    ~CrashProtection(); // a journal still held is finished and left for the next start

    CrashProtection(const CrashProtection&) = delete;
    CrashProtection& operator=(const CrashProtection&) = delete;

    // A run begins in `m`: `fileBytes` is the measurement file Save would
    // write now (setup, description, "[Data]" and the points recorded so far),
    // `unitFactor` and `capDecimals` what Save writes the data with.
    void runStarted(QByteArrayView fileBytes, const MeasurementState& m, double unitFactor,
                    int capDecimals);
    // Queues the points of `m` recorded since the last call.
    void pointsStored(const MeasurementState& m);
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
    QString statusText() const { return statusText_; }
    // The journal of the measurement held (empty when none).
    QString journalPath() const;
    bool running() const { return running_; }

private:
    void dropJournal(bool deleteFile);
    void noteFailure();

    QString folder_;
    std::unique_ptr<RunJournal> journal_; // the journal of the run's measurement
    HeldJournal adopted_;                 // or a recovered one
    bool running_ = false;
    // The next cell of the table to go into the journal.
    int nextRow_ = 1;
    int nextColumn_ = 0;
    QString statusText_;
};
