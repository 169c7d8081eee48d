#pragma once

// A disk that stops answering, for the benchmarks of what the window does
// meanwhile: while it lives, a write to a file whose path `held` accepts
// waits on its writing thread until release().

#include "files/atomic_file.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class HeldWrites {
public:
    explicit HeldWrites(std::function<bool(const QString&)> held)
        : state_(std::make_shared<State>()) {
        setFileWriteHook([state = state_, held = std::move(held)](const QString& path) {
            if (!held(path))
                return;
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->change.notify_all();
            state->change.wait(lock, [&] { return state->released; });
        });
    }
    ~HeldWrites() {
        setFileWriteHook({});
        release();
    }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Returns once a writer waits.
    void waitUntilHeld() {
        std::unique_lock lock(state_->mutex);
        state_->change.wait(lock, [&] { return state_->waiting > 0; });
    }
    void release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->change.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable change;
        int waiting = 0;
        bool released = false;
    };
    std::shared_ptr<State> state_;
};
