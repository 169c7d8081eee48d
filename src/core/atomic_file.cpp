#include "core/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTemporaryMarker[] = ".morvane-";
constexpr QByteArrayView kTemporarySuffix = ".tmp";
constexpr qsizetype kRandomLength = 6;
// The part of the target's name that starts a temporary name is cut to this
// many bytes, so that the temporary name stays within the 255 bytes a file
// name may have.
constexpr qsizetype kMaxNameStem = 200;

// `what` names the path as %1.
void setError(QString* error, const QString& what, const QString& path, const QString& reason) {
    if (error)
        *error = what.arg(QDir::toNativeSeparators(path)) + QStringLiteral("\n") + reason;
}

void setOpenError(QString* error, const QString& path, const QString& reason) {
    setError(error, QCoreApplication::translate("AtomicFile", "Cannot open %1"), path, reason);
}

void setReadError(QString* error, const QString& path, const QString& reason) {
    setError(error, QCoreApplication::translate("AtomicFile", "Cannot read %1"), path, reason);
}

QString systemReason(int errorNumber) {
    return qt_error_string(errorNumber);
}

// The system's reason for a name that could not be used. The toolkit
// decodes a file name that is not valid UTF-8 with replacement characters,
// so such a file is never found under the name it was given: say so, so
// that the operator knows to rename it.
QString nameReason(const QString& path, int errorNumber) {
    QString reason = systemReason(errorNumber);
    if (errorNumber == ENOENT && path.contains(QChar::ReplacementCharacter))
        reason += QCoreApplication::translate(
            "AtomicFile",
            "\nThe file name is not valid UTF-8 text, and Morvane can only open and save files "
            "whose names are: rename the file.");
    return reason;
}

QString notRegularReason(const QString& path) {
    return QCoreApplication::translate("AtomicFile", "%1 is not a regular file.")
        .arg(QDir::toNativeSeparators(path));
}

// A folder refuses the temporary file of a target that may be written.
QString folderReason(const QByteArray& folder, int errorNumber) {
    return systemReason(errorNumber) +
           QCoreApplication::translate(
               "AtomicFile", "\nA safe save writes the new file beside the old one first, so it "
                             "needs the right to create files in the folder %1.")
               .arg(QDir::toNativeSeparators(QFile::decodeName(folder)));
}

// The file a path names, symbolic links followed to their end: replacing
// the link itself would cut it from the file it points to. None for a loop
// of links.
std::optional<QString> finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return std::nullopt;
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

// "<file name>.morvane-": the start of every temporary name of a target.
QByteArray temporaryStem(QByteArray fileName) {
    if (fileName.size() > kMaxNameStem) {
        qsizetype cut = kMaxNameStem;
        // Whole UTF-8 characters only.
        while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80)
            --cut;
        fileName.truncate(cut);
    }
    return fileName + kTemporaryMarker;
}

// The temporary files this process is writing at the moment; those of its
// own that are not among them were left by an earlier failure.
std::mutex temporariesMutex;
std::set<QByteArray> temporariesInUse;

bool writerIsGone(qlonglong pid, const QByteArray& temporaryPath) {
    if (pid == getpid())
        return temporariesInUse.count(temporaryPath) == 0;
    if (pid > 0x7fffffff)
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes "<stem><pid>-<random>.tmp" files in `folder` whose writer no
// longer runs on this machine.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& stem) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const std::lock_guard lock(temporariesMutex);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (!name.startsWith(stem) || !name.endsWith(kTemporarySuffix))
            continue;
        const QByteArrayView middle =
            name.sliced(stem.size(), name.size() - stem.size() - kTemporarySuffix.size());
        const qsizetype dash = middle.indexOf('-');
        if (dash <= 0 || middle.size() - dash - 1 != kRandomLength ||
            !std::all_of(middle.begin(), middle.begin() + dash,
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        bool ok = false;
        const qlonglong pid = middle.first(dash).toLongLong(&ok);
        const QByteArray path = folder + '/' + name.toByteArray();
        struct stat st {};
        if (!ok || !writerIsGone(pid, path) || ::lstat(path.constData(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        ::unlink(path.constData());
    }
    ::closedir(dir);
}

// A fresh name "<folder>/<stem><process>-<random>.tmp" for a temporary file.
QByteArray temporaryName(const QByteArray& folder, const QByteArray& stem) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(kRandomLength, '0');
    for (char& c : random)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return folder + '/' + stem + QByteArray::number(getpid()) + '-' + random +
           kTemporarySuffix.toByteArray();
}

// Creates a new temporary file beside the target, open for writing; -1 with
// the system's error number in `errorNumber` when the folder refuses it.
int createTemporary(const QByteArray& folder, const QByteArray& stem, mode_t mode, QByteArray& path,
                    int& errorNumber) {
    const std::lock_guard lock(temporariesMutex);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = temporaryName(folder, stem);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            temporariesInUse.insert(path);
            return fd;
        }
        if (errno != EEXIST) {
            errorNumber = errno;
            return -1;
        }
    }
    errorNumber = EEXIST;
    return -1;
}

std::mutex hookMutex;
FileWriteHook& fileWriteHook() {
    static FileWriteHook hook;
    return hook;
}

void forgetTemporary(const QByteArray& path) {
    const std::lock_guard lock(temporariesMutex);
    temporariesInUse.erase(path);
}

// Whether an unnamed temporary file can get its name at the end: through
// /proc, which needs no privilege.
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Opens an unnamed temporary file in `folder`; -1 where the file system
// offers none.
int openUnnamedTemporary(const QByteArray& folder, mode_t mode) {
    if (!canNameUnnamedFiles())
        return -1;
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives an unnamed temporary file a name beside the target, so that it can
// be renamed over it; 0, or the system's error number.
int nameTemporary(int fd, const QByteArray& folder, const QByteArray& stem, QByteArray& path) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const std::lock_guard lock(temporariesMutex);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = temporaryName(folder, stem);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            temporariesInUse.insert(path);
            return 0;
        }
        if (errno != EEXIST) {
            const int err = errno;
            path.clear();
            return err;
        }
    }
    path.clear();
    return EEXIST;
}

// The new file is the old one's: its owner and group where the process may
// give them (the superuser may; an owner may give a group of their own),
// then its permissions, which a change of owner may have cut. What the
// process or the file system refuses is left as it is.
void takeOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

// Writes every byte at `offset` on; 0, or the system's error number. A write
// that takes nothing without an error counts as a full disk.
int writeAll(int fd, QByteArrayView bytes, off_t offset) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, static_cast<size_t>(left), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
        offset += n;
    }
    return 0;
}

// The data reach the disk before the file counts as written. A file system
// that cannot sync (EINVAL) has nothing more to do.
int syncToDisk(int fd) {
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int closeChecked(int fd) {
    // After EINTR the descriptor is closed all the same on Linux.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}

// The rename itself reaches the disk; a failure here leaves old or new file
// whole, so it is not reported.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Reads the old contents so that a failed write in place can put them back.
std::optional<QByteArray> readOld(int fd, off_t size) {
    QByteArray old;
    try {
        old.resize(static_cast<qsizetype>(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, old.data() + done, static_cast<size_t>(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    return old;
}

// Rewrites a writable file in a folder that refuses new files. The room for
// the new bytes is reserved first, so that a full disk fails before anything
// changed; should a write fail all the same, the old bytes are written back.
bool writeInPlace(const QByteArray& target, const QString& path, QByteArrayView bytes,
                  QString* error) {
    const auto fail = [&](int err) {
        if (error)
            *error = writeFailureMessage(path, systemReason(err));
        return false;
    };
    int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (!readable)
        fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    const off_t oldSize = st.st_size;
    const std::optional<QByteArray> old = readable ? readOld(fd, oldSize) : std::nullopt;
    const auto newSize = static_cast<off_t>(bytes.size());
    int err = 0;
    if (newSize > oldSize) {
        const int reserved = ::posix_fallocate(fd, 0, newSize);
        if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT) {
            err = reserved;
            ::ftruncate(fd, oldSize); // whatever was reserved goes again
        }
    }
    bool touched = false;
    if (!err) {
        callFileWriteHook(path);
        touched = true;
        err = writeAll(fd, bytes, 0);
    }
    if (!err && ::ftruncate(fd, newSize) != 0)
        err = errno;
    if (!err)
        err = syncToDisk(fd);
    if (err && touched && old) {
        writeAll(fd, *old, 0);
        ::ftruncate(fd, oldSize);
        ::fsync(fd);
    }
    const int closed = closeChecked(fd);
    if (!err)
        err = closed;
    if (err)
        return fail(err);
    return true;
}

} // namespace

void setFileWriteHook(FileWriteHook hook) {
    const std::lock_guard lock(hookMutex);
    fileWriteHook() = std::move(hook);
}

void callFileWriteHook(const QString& path) {
    FileWriteHook hook;
    {
        const std::lock_guard lock(hookMutex);
        hook = fileWriteHook();
    }
    if (hook)
        hook(path);
}

QString writeFailureMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("AtomicFile", "Unable to write to %1")
               .arg(QDir::toNativeSeparators(path)) +
           QStringLiteral("\n") + reason;
}

bool replaceFile(const QString& path, QByteArrayView bytes, QString* error,
                 ReadOnlyFolder readOnlyFolder, WriteFailure* failure) {
    if (failure)
        *failure = WriteFailure::None;
    const auto fail = [&](const QString& reason, WriteFailure why = WriteFailure::Other) {
        if (error)
            *error = writeFailureMessage(path, reason);
        if (failure)
            *failure = why;
        return false;
    };
    const std::optional<QString> target = finalTarget(path);
    if (!target)
        return fail(systemReason(ELOOP));
    const QFileInfo info(*target);
    const QByteArray targetName = QFile::encodeName(*target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray stem = temporaryStem(QFile::encodeName(info.fileName()));

    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return fail(nameReason(path, errno)); // a loop of links on the way, a folder refused
    if (exists && S_ISDIR(old.st_mode))
        return fail(systemReason(EISDIR));
    // A device, a pipe or a socket is no file of ours: replacing it would
    // turn it into one.
    if (exists && !S_ISREG(old.st_mode))
        return fail(notRegularReason(path));
    // A file the operator may not write is not replaced behind its back.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return fail(systemReason(errno));

    removeStaleTemporaries(folder, stem);
    // The new bytes of an existing file are nobody else's until they take
    // its place with its permissions.
    const mode_t mode = exists ? 0600 : 0666;
    const auto fill = [&](int fd) {
        callFileWriteHook(path);
        int e = writeAll(fd, bytes, 0);
        if (!e && exists)
            takeOwnerAndMode(fd, old);
        if (!e)
            e = syncToDisk(fd);
        return e;
    };
    QByteArray temporary; // empty while the file has no name
    int err = 0;
    int fd = openUnnamedTemporary(folder, mode);
    if (fd >= 0) {
        err = fill(fd);
        // Where the unnamed file cannot be named (no right to /proc), a named
        // one serves.
        if (!err && nameTemporary(fd, folder, stem, temporary) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        fd = createTemporary(folder, stem, mode, temporary, err);
        if (fd < 0) {
            const bool refused = err == EACCES || err == EPERM;
            if (readOnlyFolder == ReadOnlyFolder::WriteInPlace && exists && refused) {
                if (writeInPlace(targetName, path, bytes, error))
                    return true;
                if (failure)
                    *failure = WriteFailure::Other;
                return false;
            }
            if (exists && refused)
                return fail(folderReason(folder, err), WriteFailure::FolderRefusesNewFiles);
            return fail(nameReason(path, err));
        }
        err = fill(fd);
    }
    const int closed = closeChecked(fd);
    if (!err)
        err = closed;
    if (!err && ::rename(temporary.constData(), targetName.constData()) != 0)
        err = errno;
    if (!temporary.isEmpty()) {
        if (err)
            ::unlink(temporary.constData());
        forgetTemporary(temporary);
    }
    if (err)
        return fail(systemReason(err));
    syncFolder(folder);
    return true;
}

bool readFileInParts(const QString& path, const std::function<bool(QByteArrayView)>& take,
                     QString* error, qint64 maxBytes) {
    // Without waiting: opening a pipe would wait for a writer that may never
    // come. A regular file reads the same either way.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setOpenError(error, path, nameReason(path, errno));
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setOpenError(error, path, systemReason(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setOpenError(error, path,
                     S_ISDIR(st.st_mode) ? systemReason(EISDIR) : notRegularReason(path));
        return false;
    }
    const QString tooLarge =
        QCoreApplication::translate(
            "AtomicFile", "The file holds more than %1 bytes, more than the program reads.")
            .arg(maxBytes);
    // What the file reports is only a first guess: a file that grows while
    // it is read says other, so the read itself stops at the limit.
    if (st.st_size > maxBytes) {
        setOpenError(error, path, tooLarge);
        return false;
    }
    try {
        constexpr qint64 kPart = qint64(1) << 18;
        QByteArray part(static_cast<qsizetype>(kPart), Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const qint64 room = std::min<qint64>(kPart, maxBytes + 1 - total);
            const ssize_t n = ::read(fd, part.data(), static_cast<size_t>(room));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                setReadError(error, path, systemReason(errno));
                return false;
            }
            total += n;
            if (total > maxBytes) {
                setOpenError(error, path, tooLarge);
                return false;
            }
            if (n == 0 || !take(QByteArrayView(part.constData(), static_cast<qsizetype>(n))))
                break;
        }
    } catch (const std::bad_alloc&) {
        setReadError(
            error, path,
            QCoreApplication::translate("AtomicFile", "Not enough memory to read the file."));
        return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString& path, QString* error, qint64 maxBytes) {
    QByteArray bytes;
    bool sized = false;
    const bool read = readFileInParts(
        path,
        [&](QByteArrayView part) {
            // One allocation for a file that keeps the size it reports.
            if (!sized) {
                sized = true;
                if (const qint64 size = QFileInfo(path).size(); size > 0 && size <= maxBytes)
                    bytes.reserve(static_cast<qsizetype>(size) + 1);
            }
            bytes.append(part);
            return true;
        },
        error, maxBytes);
    if (!read)
        return std::nullopt;
    return bytes;
}
