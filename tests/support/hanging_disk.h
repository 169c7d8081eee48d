#pragma once

// A disk that stops answering, for the tests and the benchmarks of what the
// program does meanwhile.

#include "core/atomic_file.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A disk that stops answering (a network share gone away), while it lives:
// a write to a file whose path `hangs` accepts is held on its writing thread
// until release(). waitUntilHeld() tells the test that a writer is held, so
// that nothing is timed by sleeping. A writer held for kLimit goes on by
// itself and is counted as held too long: a command that waited for this
// disk then fails its test instead of hanging it.
class HangingDisk {
public:
    static constexpr std::chrono::seconds kLimit{20};

    explicit HangingDisk(std::function<bool(const QString&)> hangs)
        : state_(std::make_shared<State>()) {
        setFileWriteHook([state = state_, hangs = std::move(hangs)](const QString& path) {
            if (!hangs(path))
                return;
            std::unique_lock lock(state->mutex);
            ++state->held;
            state->change.notify_all();
            if (!state->change.wait_for(lock, kLimit, [&] { return state->released; }))
                state->tooLong = true;
        });
    }
    ~HangingDisk() {
        setFileWriteHook({});
        release();
    }
    HangingDisk(const HangingDisk&) = delete;
    HangingDisk& operator=(const HangingDisk&) = delete;

    // Whether a writer was held before kLimit passed.
    bool waitUntilHeld() {
        std::unique_lock lock(state_->mutex);
        return state_->change.wait_for(lock, kLimit, [&] { return state_->held > 0; });
    }
    void release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->change.notify_all();
    }
    bool heldTooLong() const {
        const std::lock_guard lock(state_->mutex);
        return state_->tooLong;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable change;
        int held = 0;
        bool released = false;
        bool tooLong = false;
    };
    std::shared_ptr<State> state_;
};
