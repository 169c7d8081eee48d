#pragma once

// Stand-ins for a full disk and a folder the operator may not write, for the
// tests of the file writers; and a disk that stops answering.

#include "support/hanging_disk.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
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
