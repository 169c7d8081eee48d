#pragma once

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Work done on a thread of its own, one piece at a time, whose results come
// back on the thread of `context` (through its event loop): for results that
// take too long to make on the window thread and that newer requests make
// obsolete, such as the analysis of a curve that grows while a run goes on.
// A request made while a piece runs waits; a later one takes its place, so
// of the requests waiting only the newest is done. Results come back in the
// order they were asked for.
//
// The work must touch no widget and nothing the context's thread may
// change meanwhile: give it copies.
template <class Result> class LatestWork {
public:
    using Deliver = std::function<void(Result)>;

    LatestWork(QObject* context, Deliver deliver) : shared_(std::make_shared<Shared>()) {
        shared_->context = context;
        shared_->deliver = std::move(deliver);
        thread_ = std::thread([shared = shared_] { loop(shared); });
    }
    // Waits for the piece that runs, if any; its result is not delivered.
    ~LatestWork() {
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->stopping = true;
        }
        shared_->wake.notify_one();
        thread_.join();
    }
    LatestWork(const LatestWork&) = delete;
    LatestWork& operator=(const LatestWork&) = delete;

    void request(std::function<Result()> piece) {
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->waiting = Piece{++shared_->requested, std::move(piece)};
        }
        shared_->wake.notify_one();
    }

    // Whether a request has not been answered yet (on the context's thread).
    bool busy() const {
        const std::lock_guard lock(shared_->mutex);
        return shared_->answered < shared_->requested;
    }

private:
    struct Piece {
        long serial = 0;
        std::function<Result()> make;
    };
    // What the worker and the context's thread share; it outlives this
    // object while results are on their way.
    struct Shared {
        QObject* context = nullptr;
        Deliver deliver;
        mutable std::mutex mutex;
        std::condition_variable wake;
        std::optional<Piece> waiting;
        long requested = 0;
        long answered = 0; // the newest request answered or passed over
        bool stopping = false;
    };

    static void loop(const std::shared_ptr<Shared>& shared) {
        Shared& s = *shared;
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(s.mutex);
                s.wake.wait(lock, [&] { return s.stopping || s.waiting.has_value(); });
                if (s.stopping)
                    return;
                piece = std::move(*s.waiting);
                s.waiting.reset();
            }
            std::optional<Result> result;
            try {
                result.emplace(piece.make());
            } catch (...) {
                // Nothing to show for this request; the next one may do better.
            }
            QMetaObject::invokeMethod(
                s.context,
                [shared, serial = piece.serial, result = std::move(result)]() mutable {
                    Shared& s = *shared;
                    {
                        const std::lock_guard lock(s.mutex);
                        if (s.stopping)
                            return;
                        s.answered = serial;
                    }
                    if (result)
                        s.deliver(std::move(*result));
                },
                Qt::QueuedConnection);
        }
    }

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
