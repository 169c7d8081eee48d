#include "measurement/acquisition.h"

#include "core/contract_check.h"
#include "core/fixed_notation.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <exception>
#include <limits>
#include <new>
#include <pthread.h>
#include <system_error>

namespace {

// Runs `step`, letting nothing it throws leave the worker.
template <class Step> void noThrow(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

} // namespace

// Hands each finished point from the worker to the owning thread.
class Acquisition::Sink final : public PointSink {
public:
    explicit Sink(Acquisition& a) : a_(a) {}
    void pointFinished(const StoredPoint& point) override { a_.handOver(point); }

private:
    Acquisition& a_;
};

Acquisition::Acquisition(QObject* parent) : QObject(parent) {}

bool Acquisition::onOwnerThread() const {
    return QThread::currentThread() == thread();
}

Acquisition::~Acquisition() {
    if (thread_.joinable()) {
        stopAsked_ = true;
        thread_.join();
    }
}

void Acquisition::start(const AcquisitionSetup& setup, RunInstruments& instruments) {
    MORVANE_ASSERT(onOwnerThread());
    if (isRunning())
        return;
    setup_ = setup;
    instruments_ = &instruments;
    stopAsked_ = false;
    {
        std::lock_guard lock(mutex_);
        finished_.clear();
        deliveryPosted_ = false;
        end_ = RunEnd{};
    }
    ready_.clear();
    const quint64 run = ++runNumber_;
    state_ = State::Running;
    try {
        thread_ = std::thread([this, run, raise = raisePriority_] { work(run, raise); });
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        end_.reason = RunEndReason::NotStarted;
        end_.cycle = 1;
        // Told once the caller has finished starting, as any other end.
        QMetaObject::invokeMethod(this, "finish", Qt::QueuedConnection, Q_ARG(quint64, run));
    }
}

void Acquisition::stop() {
    MORVANE_ASSERT(onOwnerThread());
    if (!isRunning())
        return;
    stopAsked_ = true;
    finish(runNumber_);
}

void Acquisition::work(quint64 number, bool raise) {
    RunInstruments& in = *instruments_;
    RunProgress run;
    run.pointPeriod = setup_.pointPeriod;
    run.pointsPerCycle = setup_.pointsPerCycle;
    run.cycleCount = setup_.cycleCount;
    run.sweepPotentials = setup_.sweepPotentials;
    RunGuard guard(setup_.pointsPerCycle * setup_.pointPeriod, &stopAsked_);
    Sink sink(*this);

    pthread_setname_np(pthread_self(), kWorkerName);
    if (raise) {
        // Before the meter is on: the request may wait for the system bus.
        const ThreadPriority priority = raiseCurrentThreadPriority();
        // A real-time worker that polled without a pause would keep its
        // processor from every other thread of its priority and below.
        guard.blockEvery(priority.blockWithin.count());
        noThrow([&] {
            {
                std::lock_guard lock(mutex_);
                priority_ = priority;
            }
            QMetaObject::invokeMethod(this, "announcePriority", Qt::QueuedConnection,
                                      Q_ARG(quint64, number));
        });
    }

    RunEnd e;
    SliceEnd end = SliceEnd::Fault;
    bool failed = true;
    // Stopped in the quiet time, the run's clock never started.
    bool clockStarted = false;
    // Nothing thrown on this thread may end the program (memory for a
    // hand-over is enough): the run ends as at a fault, the points handed
    // over before are kept, and the instruments are shut down below.
    try {
        // Point 0 averages readings taken at its own potential, the first of
        // the sweep, from the moment the meter is switched on.
        const double startPotential =
            setup_.sweepPotentials.empty() ? 0.0 : setup_.sweepPotentials.front();
        in.meterOn(setup_.electrodes, setup_.range, startPotential);
        end = guard.portWorks(in) ? SliceEnd::TimeUp : SliceEnd::Fault;
        if (end == SliceEnd::TimeUp && !holdQuietTime(in, setup_.quietTime, guard))
            end = SliceEnd::Stopped;
        if (end != SliceEnd::Stopped) {
            in.timerReset();
            in.timerStart();
            clockStarted = true;
            guard.clockRestarted(in.steadyNanoseconds());
            if (end == SliceEnd::TimeUp && !guard.portWorks(in))
                end = SliceEnd::Fault;
        }
        while (end == SliceEnd::TimeUp)
            end = acquisitionSlice(run, in, sink, guard);
        failed = false;
    } catch (const std::bad_alloc&) {
        e.reason = RunEndReason::OutOfMemory;
    } catch (const std::exception& error) {
        e.reason = RunEndReason::Failed;
        noThrow([&] { e.portFailure = QString::fromLocal8Bit(error.what()); });
    } catch (...) {
        e.reason = RunEndReason::Failed;
    }

    // The clock is read before it is halted, then the meter goes off; each
    // step is tried even when one before it failed.
    if (clockStarted)
        noThrow([&] { e.clockAtStop = in.timerTime(); });
    noThrow([&] { in.timerStop(); });
    noThrow([&] { in.meterOff(); });
    e.schedule = run.schedule;
    e.cycle = run.cycle;
    e.point = run.point;
    if (!failed) {
        switch (end) {
        case SliceEnd::LastCycleDone:
            e.reason = RunEndReason::Completed;
            break;
        case SliceEnd::Fault:
            switch (guard.fault()) {
            case InstrumentFault::ClockStuck:
                e.reason = RunEndReason::ClockStuck;
                break;
            case InstrumentFault::ClockJumped:
                e.reason = RunEndReason::ClockJumped;
                break;
            default:
                e.reason = RunEndReason::PortFailed;
                break;
            }
            e.clockBefore = guard.lastTime();
            e.clockAtFault = guard.faultTime();
            noThrow([&] { e.portFailure = guard.portFailure(); });
            break;
        default:
            e.reason = RunEndReason::Stopped;
            break;
        }
    }
    {
        std::lock_guard lock(mutex_);
        end_ = e;
    }
    // Should even this fail, the run still ends at the next stop(), which
    // finishes it itself.
    noThrow([&] {
        QMetaObject::invokeMethod(this, "finish", Qt::QueuedConnection, Q_ARG(quint64, number));
    });
}

void Acquisition::handOver(const StoredPoint& point) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    finished_.push_back(point);
    // Each delivery wakes the owning thread: points that follow each other
    // faster than a display frame go together, a held one with the next.
    // A run's end delivers whatever is held.
    if (!deliveryPosted_ && now - lastPosted_ >= kDeliveryInterval) {
        lastPosted_ = now;
        deliveryPosted_ = true;
        QMetaObject::invokeMethod(this, "deliverPending", Qt::QueuedConnection);
    }
}

void Acquisition::postDelivery() {
    std::lock_guard lock(mutex_);
    if (!deliveryPosted_) {
        deliveryPosted_ = true;
        QMetaObject::invokeMethod(this, "deliverPending", Qt::QueuedConnection);
    }
}

void Acquisition::deliver(std::size_t maxPoints) {
    MORVANE_ASSERT(onOwnerThread());
    {
        std::lock_guard lock(mutex_);
        ready_.insert(ready_.end(), finished_.begin(), finished_.end());
        finished_.clear();
        deliveryPosted_ = false;
    }
    // A slot may stop the run: the points left are then delivered by the
    // stop, and this turn ends.
    const quint64 run = runNumber_;
    auto sameRun = [this, run] { return isRunning() && runNumber_ == run; };
    std::size_t delivered = 0;
    qint64 readings = -1;
    while (!ready_.empty() && delivered < maxPoints && sameRun()) {
        const StoredPoint point = ready_.front();
        ready_.pop_front();
        ++delivered;
        readings = point.readings;
        emit pointFinished(point);
    }
    if (readings >= 0 && sameRun())
        emit readingCount(readings);
    if (!ready_.empty() && sameRun())
        postDelivery();
}

void Acquisition::announcePriority(quint64 run) {
    MORVANE_ASSERT(onOwnerThread());
    if (!isRunning() || run != runNumber_)
        return;
    ThreadPriority priority;
    {
        std::lock_guard lock(mutex_);
        priority = priority_;
    }
    emit workerPriority(priority);
}

void Acquisition::finish(quint64 run) {
    MORVANE_ASSERT(onOwnerThread());
    if (!isRunning() || run != runNumber_)
        return;
    if (thread_.joinable())
        thread_.join();
    deliver(std::numeric_limits<std::size_t>::max());
    if (!isRunning() || run != runNumber_)
        return;
    RunEnd e;
    {
        std::lock_guard lock(mutex_);
        e = end_;
    }
    instruments_ = nullptr;
    state_ = State::Stopped;
    emit runEnded(e);
}
