#pragma once

// Stand-ins for a full disk and a folder the operator may not write, for the
// tests of the file writers.

#include "files/atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// While it lives, no file of this process may grow beyond `bytes`: a write
// past the limit fails as on a disk that has no more room (the signal the
// system sends for it is ignored). Needs no privileges, unlike a small file
// system mounted for the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
    bool set_ = false;
};

// While it lives, `folder` may be read but nothing may be created in it; its
// files keep their own rights. The superuser, whom permissions do not bind,
// acts as "nobody" for file access meanwhile (the files the test uses must
// then be open to everybody).
class FolderWithoutWriteRight {
public:
    explicit FolderWithoutWriteRight(const QString& folder) : folder_(folder) {
        const bool superuser = geteuid() == 0;
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        if (superuser) {
            setfsuid(kNobody);
            actsAsNobody_ = static_cast<uid_t>(setfsuid(kNobody)) == kNobody;
        }
    }
    ~FolderWithoutWriteRight() {
        if (actsAsNobody_)
            setfsuid(0);
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FolderWithoutWriteRight(const FolderWithoutWriteRight&) = delete;
    FolderWithoutWriteRight& operator=(const FolderWithoutWriteRight&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QString folder_;
    bool actsAsNobody_ = false;
};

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
