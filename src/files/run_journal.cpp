#include "files/run_journal.h"

#include "core/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr QByteArrayView kJournalPrefix = "run-";
constexpr QByteArrayView kJournalSuffix = ".cyc";
constexpr QByteArrayView kTemporaryPrefix = ".run-";
constexpr QByteArrayView kTemporarySuffix = ".tmp";
// The start time in a journal's name: UTC, so that names sort by time.
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
constexpr qsizetype kStampLength = 19;
// A temporary file lives for the few milliseconds its header takes; one
// that is older and that no program holds was left by a crash.
constexpr int kStaleTemporarySeconds = 60;

QString reason(int errorNumber) {
    return qt_error_string(errorNumber);
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Like "mkdir -p", new folders private to the user as the state folder
// should be; 0, or the system's error number.
int makeFolder(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) {
        if (const int e = makeFolder(folder.first(slash)))
            return e;
    }
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// Writes every byte; 0, or the system's error number. A write that takes
// nothing without an error counts as a full disk.
int writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return ENOSPC;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

// A new name or a deletion in the folder survives a power cut.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.first(slash) : QByteArray("/");
}

// Whether the open file is still the one the path names: a journal deleted
// by its owner between our open and our lock must not be taken for one
// nobody holds.
bool stillNamedBy(int fd, const QByteArray& path) {
    struct stat byFd {
    }, byPath{};
    return ::fstat(fd, &byFd) == 0 && ::stat(path.constData(), &byPath) == 0 &&
           S_ISREG(byFd.st_mode) && byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

// Opens and locks the file unless a running program holds it; -1 when it
// is held, gone, or no regular file.
int lockIfNobodyHolds(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamedBy(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString journalFolder() {
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // A relative value is to be ignored, as the base directory rules say.
    if (state.startsWith('/'))
        return QFile::decodeName(state) + QStringLiteral("/morvane");
    return QDir::homePath() + QStringLiteral("/.local/state/morvane");
}

// ---- HeldJournal ----

HeldJournal::HeldJournal(HeldJournal&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HeldJournal& HeldJournal::operator=(HeldJournal&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

QDateTime HeldJournal::startedUtc() const {
    const QString name = path_.section(u'/', -1);
    if (!name.startsWith(QLatin1StringView(kJournalPrefix)))
        return {};
    QDateTime t =
        QDateTime::fromString(name.mid(kJournalPrefix.size(), kStampLength), kStampFormat);
    t.setTimeSpec(Qt::UTC);
    return t;
}

bool HeldJournal::remove(QString* error) {
    if (path_.isEmpty())
        return true;
    const QByteArray path = QFile::encodeName(path_);
    bool removed = true;
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        removed = false;
        if (error)
            *error = QStringLiteral("cannot delete %1 (%2)").arg(nativePath(path_), reason(errno));
    } else {
        syncFolder(folderOf(path));
    }
    release();
    return removed;
}

void HeldJournal::release() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the last descriptor
    fd_ = -1;
}

// ---- Finding and reading journals ----

std::vector<HeldJournal> findOrphanedJournals(const QString& folder) {
    std::vector<HeldJournal> found;
    const QByteArray dirPath = QFile::encodeName(folder);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir)
        return found;
    std::vector<QByteArray> journals;
    std::vector<QByteArray> temporaries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith(kJournalPrefix) && name.endsWith(kJournalSuffix))
            journals.push_back(name.toByteArray());
        else if (name.startsWith(kTemporaryPrefix) && name.endsWith(kTemporarySuffix))
            temporaries.push_back(name.toByteArray());
    }
    ::closedir(dir);

    // The names start with the UTC start time: the newest sorts last.
    std::sort(journals.begin(), journals.end(), std::greater<>());
    for (const QByteArray& name : journals) {
        const QByteArray path = dirPath + '/' + name;
        const int fd = lockIfNobodyHolds(path);
        if (fd >= 0)
            found.emplace_back(fd, QFile::decodeName(path));
    }
    const time_t now = ::time(nullptr);
    for (const QByteArray& name : temporaries) {
        const QByteArray path = dirPath + '/' + name;
        const int fd = lockIfNobodyHolds(path);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && now - st.st_mtime > kStaleTemporarySeconds)
            ::unlink(path.constData());
        ::close(fd);
    }
    return found;
}

MeasurementFileContents journalContents(QByteArray bytes) {
    MeasurementFileContents c = parseMeasurementFile(std::move(bytes));
    if (c.dataOffset < 0)
        return c;
    const char* begin = c.bytes.constData();
    const char* data = begin + c.dataOffset;
    const char* end = begin + c.bytes.size();
    // Blocks the disk never received read back as zero bytes, which no
    // journal line holds: the journal ends before the first.
    if (const void* zero = std::memchr(data, 0, static_cast<size_t>(end - data)))
        end = static_cast<const char*>(zero);
    const char separator = c.crLineEnds ? '\r' : '\n';
    const char* lastEnd = end;
    while (lastEnd > data && lastEnd[-1] != separator)
        --lastEnd;
    c.bytes.truncate(lastEnd - begin);
    return c;
}

std::optional<MeasurementFileContents> readJournal(const QString& path, QString* error) {
    auto bytes = readWholeFile(path, error);
    if (!bytes)
        return std::nullopt;
    return journalContents(std::move(*bytes));
}

// ---- RunJournal ----

RunJournal::RunJournal(QString folder, QByteArray header, double unitFactor, int decimals,
                       std::function<void()> failed)
    : folder_(std::move(folder)), header_(std::move(header)), unitFactor_(unitFactor),
      decimals_(decimals), failedCall_(std::move(failed)) {
    writer_ = std::thread([this] { writerLoop(); });
}

RunJournal::~RunJournal() {
    letGo();
    wait();
}

bool RunJournal::make() {
    auto fail = [&](const QString& what, int errorNumber) {
        this->fail(what.arg(nativePath(folder_), reason(errorNumber)));
        return false;
    };
    const QByteArray dirPath = QFile::encodeName(folder_);
    if (const int e = makeFolder(dirPath))
        return fail(QStringLiteral("cannot create the folder %1 (%2)"), e);

    const QByteArray stem = QDateTime::currentDateTimeUtc().toString(kStampFormat).toLatin1() +
                            '-' + QByteArray::number(::getpid());
    QByteArray name = kJournalPrefix.toByteArray() + stem + kJournalSuffix.toByteArray();
    for (int n = 2; ::access((dirPath + '/' + name).constData(), F_OK) == 0; ++n)
        name = kJournalPrefix.toByteArray() + stem + '-' + QByteArray::number(n) +
               kJournalSuffix.toByteArray();
    const QByteArray finalPath = dirPath + '/' + name;
    const QByteArray temporary =
        dirPath + '/' + kTemporaryPrefix.toByteArray() + stem + kTemporarySuffix.toByteArray();

    // The journal is locked before it has a name anyone looks for, and gets
    // that name only with its whole header on the disk.
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(QStringLiteral("cannot create a journal in %1 (%2)"), errno);
    HeldJournal held(fd, QFile::decodeName(finalPath));
    auto undo = [&](int errorNumber) {
        ::unlink(temporary.constData());
        held.release();
        return fail(QStringLiteral("cannot write a journal in %1 (%2)"), errorNumber);
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return undo(errno);
    callFileWriteHook(QFile::decodeName(temporary));
    if (const int e = writeAll(fd, header_.constData(), static_cast<size_t>(header_.size())))
        return undo(e);
    if (::fdatasync(fd) != 0)
        return undo(errno);
    if (::rename(temporary.constData(), finalPath.constData()) != 0)
        return undo(errno);
    syncFolder(dirPath);
    file_ = std::move(held);
    const std::lock_guard lock(mutex_);
    path_ = file_.path();
    return true;
}

void RunJournal::append(const double* farads, size_t count) {
    MORVANE_ASSERT(owner_.isCurrent());
    if (count == 0 || failed())
        return;
    const std::lock_guard lock(mutex_);
    // Points of a finished journal would be dropped: they belong to no run.
    MORVANE_ASSERT(!stopping_);
    if (!stopping_)
        queued_.insert(queued_.end(), farads, farads + count);
}

void RunJournal::finish() {
    MORVANE_ASSERT(owner_.isCurrent());
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void RunJournal::letGo() {
    MORVANE_ASSERT(owner_.isCurrent());
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        letGo_ = true;
    }
    wake_.notify_all();
}

void RunJournal::remove() {
    MORVANE_ASSERT(owner_.isCurrent());
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        discard_ = true;
        queued_.clear();
    }
    wake_.notify_all();
}

void RunJournal::wait() {
    if (writer_.joinable())
        writer_.join();
}

void RunJournal::waitUntilMade() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return made_; });
}

void RunJournal::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return written_; });
}

void RunJournal::forgetFailureCall() {
    const std::lock_guard lock(failedCallMutex_);
    failedCall_ = nullptr;
}

QString RunJournal::failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
}

QString RunJournal::path() const {
    const std::lock_guard lock(mutex_);
    return path_;
}

void RunJournal::fail(const QString& message) {
    {
        const std::lock_guard lock(mutex_);
        failure_ = message;
        queued_.clear();
        failed_.store(true, std::memory_order_release);
    }
    const std::lock_guard lock(failedCallMutex_);
    if (failedCall_)
        failedCall_();
}

void RunJournal::fail(const char* what, int errorNumber) {
    fail(QStringLiteral("cannot %1 %2 (%3)")
             .arg(QLatin1StringView(what), nativePath(file_.path()), reason(errorNumber)));
}

void RunJournal::writerLoop() {
    using Clock = std::chrono::steady_clock;
    const bool made = make();
    {
        const std::lock_guard lock(mutex_);
        made_ = true;
    }
    wake_.notify_all();
    std::vector<double> values;
    std::string text;
    auto nextWrite = Clock::now() + kWriteInterval;
    bool unsynced = false;
    Clock::time_point firstUnsynced{};
    while (made) {
        bool stop = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, nextWrite, [this] { return stopping_; });
            stop = stopping_;
            if (discard_)
                break;
            values.swap(queued_);
        }
        const auto now = Clock::now();
        nextWrite += kWriteInterval;
        if (nextWrite < now)
            nextWrite = now + kWriteInterval;
        if (!values.empty() && !failed()) {
            text.clear();
            for (double v : values)
                appendDataLine(text, v, unitFactor_, decimals_);
            callFileWriteHook(file_.path());
            if (const int e = writeAll(file_.fd(), text.data(), text.size()))
                fail("write", e);
            else if (!unsynced) {
                unsynced = true;
                firstUnsynced = now;
            }
        }
        values.clear();
        if (unsynced && !failed() && (stop || now - firstUnsynced >= kSyncInterval)) {
            if (::fdatasync(file_.fd()) != 0)
                fail("make durable", errno);
            unsynced = false;
        }
        if (stop)
            break;
    }
    // Written: the journal stays held until it is let go or removed.
    bool removeFile = false;
    {
        std::unique_lock lock(mutex_);
        written_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return discard_ || letGo_; });
        removeFile = discard_;
    }
    if (removeFile)
        file_.remove(); // a journal never made has nothing to remove
    else
        file_.release(); // the journal is left for the next start
    done_.store(true, std::memory_order_release);
}

// ---- CrashProtection ----

CrashProtection::CrashProtection(QString folder) : folder_(std::move(folder)) {}

CrashProtection::~CrashProtection() {
    dropJournal(false);
    waitForWriters();
}

void CrashProtection::runStarted(QByteArrayView fileBytes, double unitFactor, int capDecimals) {
    // The measurement the run replaces has had its journal dealt with by the
    // question before the run; whatever is still held is left, not lost.
    dropJournal(false);
    running_ = true;
    // The file bytes hold the recorded points so far: the journal goes on
    // with the points stored from now on.
    journal_ =
        std::make_unique<RunJournal>(folder_, fileBytes.toByteArray(), unitFactor,
                                     fileDataDecimals(unitFactor, capDecimals), failureCall_);
}

void CrashProtection::pointsStored(const MeasurementState& m, int first, int count) {
    if (!journal_ || journal_->failed() || first < 0 || count <= 0)
        return;
    const int columns = m.pointsPerCycle + 1;
    const int rows = static_cast<int>(m.capacitanceTable.size());
    int r = first / columns + 1;
    int k = first % columns;
    while (count > 0 && r < rows) {
        const std::vector<double>& row = m.capacitanceTable[static_cast<size_t>(r)];
        const int n = std::min(count, std::min(static_cast<int>(row.size()), columns) - k);
        if (n <= 0)
            return;
        journal_->append(row.data() + k, static_cast<size_t>(n));
        count -= n;
        ++r;
        k = 0;
    }
}

void CrashProtection::runStopped(bool dataSaved) {
    running_ = false;
    if (!journal_)
        return;
    if (dataSaved) {
        dropJournal(true);
        return;
    }
    journal_->finish();
}

void CrashProtection::measurementSaved() {
    if (!running_)
        dropJournal(true);
}

void CrashProtection::measurementDropped() {
    dropJournal(true);
}

void CrashProtection::measurementLeft() {
    dropJournal(false);
}

void CrashProtection::adopt(HeldJournal journal) {
    dropJournal(false);
    running_ = false;
    adopted_ = std::move(journal);
}

QString CrashProtection::journalPath() const {
    if (journal_)
        return journal_->path();
    return adopted_.path();
}

QString CrashProtection::statusText() const {
    if (journal_ && journal_->failed())
        return QCoreApplication::translate("CrashProtection", "No crash protection: ") +
               journal_->failure();
    return {};
}

void CrashProtection::setFailureCall(std::function<void()> call) {
    failureCall_ = std::move(call);
    if (!failureCall_ && journal_)
        journal_->forgetFailureCall();
}

void CrashProtection::waitForWriters() {
    if (journal_ && running_)
        journal_->waitUntilMade();
    else if (journal_)
        journal_->waitUntilWritten();
    for (auto& journal : leaving_)
        journal->wait();
    leaving_.clear();
    for (auto& removal : removals_)
        removal.wait();
    removals_.clear();
}

void CrashProtection::dropJournal(bool deleteFile) {
    // Journals whose writers are done need nothing more.
    std::erase_if(leaving_, [](const auto& journal) { return journal->done(); });
    std::erase_if(removals_, [](const std::future<void>& removal) {
        return removal.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (journal_) {
        journal_->forgetFailureCall();
        if (deleteFile)
            journal_->remove();
        else
            journal_->letGo();
        leaving_.push_back(std::move(journal_));
    }
    if (adopted_.isHeld()) {
        if (deleteFile)
            removals_.push_back(std::async(
                std::launch::async, [held = std::move(adopted_)]() mutable { held.remove(); }));
        else
            adopted_.release();
    }
    adopted_ = HeldJournal();
}
