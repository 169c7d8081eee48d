#pragma once

#include "core/thread_priority.h"
#include "measurement/run_guard.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// What a run needs from its start to its end.
struct AcquisitionSetup {
    double pointPeriod = 0; // s
    int pointsPerCycle = 0;
    int cycleCount = 0; // the cycles the table was sized for
    // The potentials of one cycle, held by the caller and left unchanged
    // until the run has ended.
    std::span<const double> sweepPotentials;
    // Handed to the meter when it is switched on.
    int electrodes = 2;
    int range = 0;
    // How long the meter holds the first potential before the clock starts (s).
    double quietTime = 0;
};

// Why a run ended.
enum class RunEndReason {
    Completed,   // the last point of the last cycle was stored
    Stopped,     // stop() was called
    ClockStuck,  // the timer did not count for a second
    ClockJumped, // the timer's count jumped further than the run can last
    PortFailed,  // the port stopped working
    NotStarted,  // no thread could be had for the run
    OutOfMemory, // the worker ran out of memory
    Failed,      // the worker met an error nothing else expects
};

struct RunEnd {
    RunEndReason reason = RunEndReason::Stopped;
    // The instrument clock read as the run ended, before it was halted.
    double clockAtStop = 0;
    RunSchedule schedule;
    // Where the run stood: the cycle and the point being measured.
    int cycle = 0;
    int point = 0;
    // A clock fault: the last good reading of the clock and the one that ended the run.
    double clockBefore = 0;
    double clockAtFault = 0;
    // A port that failed, in the port's own words; the error that ended a
    // failed worker.
    QString portFailure;
};

// Acquisition of a run on a thread of its own. The worker runs the slices of
// the acquisition loop one after another, without a gap, and is the only
// user of the instruments (and of the port behind them) while the run goes
// on; it never touches a widget. The points it finishes reach the thread
// that owns this object through its signals, in order; that thread stores
// and draws them, and it alone starts and stops runs.
class Acquisition : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Running };

    explicit Acquisition(QObject* parent = nullptr);
    // A run still going on is stopped without a signal.
    ~Acquisition() override;

    State state() const { return state_; }
    bool isRunning() const { return state_ == State::Running; }

    // Starts a run: on the worker, the meter is switched on at the sweep's
    // first potential and holds it for the quiet time, then the clock is
    // cleared and started, and the loop begins; a stop ends the quiet time
    // at once. `instruments`
    // belong to the worker until runEnded has been emitted. Nothing happens
    // while a run goes on. When no thread can be had, runEnded follows at
    // once with NotStarted and nothing was switched on.
    void start(const AcquisitionSetup& setup, RunInstruments& instruments);

    // Asks the worker to stop before its next reading pass and waits for it
    // to read the clock, halt it and switch the meter off. When this
    // returns, every point the run finished and runEnded have been emitted.
    // Nothing happens when no run goes on.
    void stop();

    // Whether the runs to come raise their worker above the other programs,
    // as far as the system allows, so that a busy computer costs no readings
    // (on by default).
    void setRaisePriority(bool raise) { raisePriority_ = raise; }

    // The name of the worker thread, as the system's tools list it.
    static constexpr const char* kWorkerName = "acquisition";

    // Points finished within this time of a delivery wait for the next
    // point or the run's end: a display frame.
    static constexpr std::chrono::milliseconds kDeliveryInterval{16};

    // Most points handed over in one turn of the event loop, so that a fast
    // run leaves room for the window's other events.
    static constexpr std::size_t kPointsPerDelivery = 2000;

signals:
    // As the worker begins: how far the system let it be raised (asked
    // only when setRaisePriority allows it).
    void workerPriority(const ThreadPriority& priority);
    // Each finished point, in the order the run finished them.
    void pointFinished(const StoredPoint& point);
    // After the points of one delivery: the readings averaged into the latest.
    void readingCount(qint64 readings);
    // The run has ended and its worker with it; every point came before.
    void runEnded(const RunEnd& end);

private:
    class Sink;
    void work(quint64 run, bool raisePriority);
    void handOver(const StoredPoint& point);
    void postDelivery();
    // Queued from the worker by name, so that nothing the worker made is
    // run on the owning thread but the event itself.
    Q_INVOKABLE void deliverPending() { deliver(kPointsPerDelivery); }
    Q_INVOKABLE void finish(quint64 run);
    Q_INVOKABLE void announcePriority(quint64 run);
    void deliver(std::size_t maxPoints);
    // start, stop, the deliveries and the run's end belong to the thread
    // that owns this object; the worker only hands points over.
    bool onOwnerThread() const;

    State state_ = State::Stopped;
    quint64 runNumber_ = 0;
    AcquisitionSetup setup_;
    RunInstruments* instruments_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopAsked_{false};
    bool raisePriority_ = true;

    // Between the worker and the owning thread.
    std::mutex mutex_;
    std::vector<StoredPoint> finished_;
    bool deliveryPosted_ = false;
    std::chrono::steady_clock::time_point lastPosted_{};
    RunEnd end_;
    ThreadPriority priority_;

    // Handed over, waiting for their signal (owning thread only).
    std::deque<StoredPoint> ready_;
};
