#include "core/atomic_file.h"

#include "files/file_test_support.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

const QByteArray kOld = "old file\r\n";

QStringList filesIn(const TempProgramDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(AtomicFile, ReplacesTheWholeFileKeepingItsRightsAndLinks) {
    TempProgramDir dir;
    const QString real = dir.filePath("real.cyc");
    const QString link = dir.filePath("link.cyc");
    ASSERT_TRUE(writeFileBytes(real, kOld));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    QString error;
    ASSERT_TRUE(replaceFile(link, "new", &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(real), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(dir), (QStringList{"link.cyc", "real.cyc"})); // no temporary file left

    // A second name of the file keeps the old contents: hard links are split.
    const QString second = dir.filePath("second.cyc");
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()),
              0);
    ASSERT_TRUE(replaceFile(real, "newer", &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(real), "newer");
    EXPECT_EQ(fileBytes(second), "new");
    ASSERT_TRUE(QFile::remove(second));

    ASSERT_TRUE(replaceFile(dir.filePath("fresh.cyc"), "", &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(dir.filePath("fresh.cyc")), "");
}

// A disk that fills up while the new file is written: small files (which a
// write buffer would hold whole until the end), the last part of a larger
// one, and a large one. The save fails, names the file and the reason, and
// leaves the old file byte for byte and no temporary file.
struct FullDisk {
    const char* name;
    qsizetype newBytes;
    rlim_t room;
};

class AtomicFileOnAFullDisk : public testing::TestWithParam<FullDisk> {};

TEST_P(AtomicFileOnAFullDisk, FailsAndKeepsTheOldFile) {
    const FullDisk c = GetParam();
    TempProgramDir dir;
    const QString path = dir.filePath("a.cyc");
    ASSERT_TRUE(writeFileBytes(path, kOld));
    QString error;
    bool ok = true;
    {
        FileSizeLimit full(c.room);
        ASSERT_TRUE(full.set());
        ok = replaceFile(path, QByteArray(c.newBytes, 'x'), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.startsWith("Unable to write to " + QDir::toNativeSeparators(path) + "\n"))
        << error.toStdString();
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
    EXPECT_EQ(fileBytes(path), kOld);
    EXPECT_EQ(filesIn(dir), QStringList{"a.cyc"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, AtomicFileOnAFullDisk,
                         testing::Values(FullDisk{"NoRoomAtAll", 10, 0},
                                         FullDisk{"SmallFile", 100, 40},
                                         FullDisk{"UnderOneWriteBuffer", 10 * 1024, 4 * 1024},
                                         FullDisk{"LastPartOfALargerFile", 40 * 1024, 36 * 1024},
                                         FullDisk{"LargeFile", 1 << 20, 64 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same on a real file system that has run full, where one can be
// mounted (as the superuser); the file-size limit above stands in elsewhere.
TEST(AtomicFile, AFullFileSystemKeepsTheOldFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    TempProgramDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString path = dir.filePath("a.cyc");
    ASSERT_TRUE(writeFileBytes(path, kOld));
    QFile filler(dir.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) > 0) {
    }
    filler.close();

    QString error;
    EXPECT_FALSE(replaceFile(path, QByteArray(8000, 'x'), &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(qt_error_string(ENOSPC))) << error.toStdString();
    EXPECT_EQ(fileBytes(path), kOld);
    EXPECT_EQ(filesIn(dir), (QStringList{"a.cyc", "filler"}));
}

// A crash while saving leaves a temporary file where the file system keeps
// it. The next save beside it removes those whose writer no longer runs, and
// nothing else.
TEST(AtomicFile, RemovesItsStaleTemporaryFilesBesideTheTarget) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const QString gone = QString::number(child);
    const QString own = QString::number(getpid());
    const QString running = QString::number(getppid());

    TempProgramDir dir;
    const QStringList stale{"a.cyc.morvane-" + gone + "-Ab3dE9.tmp",
                            "a.cyc.morvane-" + own + "-zzzzzz.tmp"};
    const QStringList kept{"a.cyc.morvane-" + running + "-Ab3dE9.tmp", // another program writes
                           "b.cyc.morvane-" + gone + "-Ab3dE9.tmp",    // another file's
                           "a.cyc.morvane-" + gone + "-Ab3.tmp",       // not a name of ours
                           "a.cyc.morvane-x" + gone + "-Ab3dE9.tmp",   "a.cyc.tmp", "a.cyc.bak"};
    for (const QString& name : stale + kept)
        ASSERT_TRUE(writeFileBytes(dir.filePath(name), "half a file"));

    ASSERT_TRUE(replaceFile(dir.filePath("a.cyc"), "new"));
    QStringList expected = kept;
    expected << "a.cyc";
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
}

// A folder the operator may not write: no temporary file can be made beside
// the target. By default the save fails and names the reason; with the
// write in place allowed (the settings file) a writable target is rewritten
// in place, and on a full disk it fails before its old bytes are touched.
struct InPlace {
    const char* name;
    ReadOnlyFolder mode;
    QByteArray bytes;
    rlim_t room; // 0: no limit
    bool written;
};

class AtomicFileInAReadOnlyFolder : public testing::TestWithParam<InPlace> {};

TEST_P(AtomicFileInAReadOnlyFolder, WritesInPlaceOnlyWhenAllowed) {
    const InPlace c = GetParam();
    TempProgramDir dir;
    const QString path = dir.filePath("morvane.ini");
    const QByteArray old = "[Setup]\r\nC min=1\r\nC max=2\r\n";
    ASSERT_TRUE(writeFileBytes(path, old));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup);
    QString error;
    WriteFailure failure = WriteFailure::None;
    bool ok = false;
    {
        FolderWithoutWriteRight readOnly(dir.path());
        if (c.room > 0) {
            FileSizeLimit full(c.room);
            ok = replaceFile(path, c.bytes, &error, c.mode, &failure);
        } else {
            ok = replaceFile(path, c.bytes, &error, c.mode, &failure);
        }
    }
    EXPECT_EQ(ok, c.written) << error.toStdString();
    EXPECT_EQ(fileBytes(path), c.written ? c.bytes : old);
    EXPECT_EQ(filesIn(dir), QStringList{"morvane.ini"});
    if (!c.written) {
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(qt_error_string(c.room > 0 ? EFBIG : EACCES)))
            << error.toStdString();
    }
    // Refused for want of a temporary file: the message says why a safe save
    // needs one, and the caller may offer another folder.
    if (c.mode == ReadOnlyFolder::Fail) {
        EXPECT_EQ(failure, WriteFailure::FolderRefusesNewFiles);
        EXPECT_TRUE(error.contains("A safe save writes the new file beside the old one first"))
            << error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileInAReadOnlyFolder,
    testing::Values(InPlace{"AtomicOnlyRefuses", ReadOnlyFolder::Fail, "[Setup]\r\n", 0, false},
                    InPlace{"InPlaceLonger", ReadOnlyFolder::WriteInPlace,
                            "[Setup]\r\nC min=10\r\nC max=20\r\n[Info]\r\nlong=1\r\n", 0, true},
                    InPlace{"InPlaceShorter", ReadOnlyFolder::WriteInPlace, "[Setup]\r\n", 0, true},
                    InPlace{"InPlaceOnAFullDisk", ReadOnlyFolder::WriteInPlace,
                            QByteArray(4096, 'x'), 1024, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the path names that is not a regular file is refused and left as
// it was: a pipe, a device (made here by the superuser only), a loop of
// symbolic links.
struct NotAFile {
    const char* name;
    bool (*make)(const QByteArray& path);
    const char* reason;
    bool needsSuperuser;
};

class AtomicFileTargetNotAFile : public testing::TestWithParam<NotAFile> {};

TEST_P(AtomicFileTargetNotAFile, IsRefusedAndLeftAsItWas) {
    const NotAFile c = GetParam();
    if (c.needsSuperuser && geteuid() != 0)
        GTEST_SKIP() << "making a device needs the superuser";
    TempProgramDir dir;
    const QString path = dir.filePath("target");
    const QByteArray name = QFile::encodeName(path);
    if (!c.make(name))
        GTEST_SKIP() << "cannot make it here: " << std::strerror(errno);
    struct stat before {};
    ASSERT_EQ(::lstat(name.constData(), &before), 0);

    QString error;
    EXPECT_FALSE(replaceFile(path, "new", &error, ReadOnlyFolder::WriteInPlace));
    EXPECT_TRUE(error.startsWith("Unable to write to " + path + "\n")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    struct stat after {};
    ASSERT_EQ(::lstat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    QStringList left = filesIn(dir);
    left.removeAll("loop");
    EXPECT_EQ(left, QStringList{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AtomicFileTargetNotAFile,
    testing::Values(NotAFile{"Pipe",
                             [](const QByteArray& p) { return ::mkfifo(p.constData(), 0666) == 0; },
                             "target is not a regular file", false},
                    NotAFile{"Device",
                             [](const QByteArray& p) {
                                 return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                             },
                             "target is not a regular file", true},
                    NotAFile{"LoopOfLinks",
                             [](const QByteArray& p) {
                                 const QByteArray loop = p.left(p.lastIndexOf('/') + 1) + "loop";
                                 return ::symlink(loop.constData(), p.constData()) == 0 &&
                                        ::symlink(p.constData(), loop.constData()) == 0;
                             },
                             "Too many levels of symbolic links", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The superuser saving another user's file (a program started with sudo)
// leaves it that user's, with its permissions; the new bytes were never open
// to others meanwhile.
TEST(AtomicFile, AnotherUsersFileStaysTheirs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs the superuser";
    TempProgramDir dir;
    const QString path = dir.filePath("theirs.cyc");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(writeFileBytes(path, kOld));
    ASSERT_EQ(::chown(name.constData(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(name.constData(), 0664), 0);

    QString error;
    ASSERT_TRUE(replaceFile(path, "new", &error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(fileBytes(path), "new");
}

// A pipe, a device or a folder as input is refused at once, never waited
// on or read without end; so is a name the toolkit could not decode.
TEST(AtomicFile, ReadingRefusesWhatIsNoRegularFileAtOnce) {
    TempProgramDir dir;
    const QString pipe = dir.filePath("fifo.cyc");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        QString error;
        EXPECT_FALSE(readWholeFile(path, &error));
        EXPECT_EQ(error, "Cannot open " + path + "\n" + path + " is not a regular file.");
    }
    QString error;
    EXPECT_FALSE(readWholeFile(dir.path(), &error));
    EXPECT_TRUE(error.contains(qt_error_string(EISDIR))) << error.toStdString();

    const QString undecoded = dir.filePath(QString::fromUtf8("caf\xEF\xBF\xBD.cyc"));
    EXPECT_FALSE(readWholeFile(undecoded, &error));
    EXPECT_TRUE(error.contains("not valid UTF-8")) << error.toStdString();
}

TEST(AtomicFile, ReadingTakesWholeFilesUpToTheLimitOnly) {
    TempProgramDir dir;
    const QString path = dir.filePath("a.cyc");
    ASSERT_TRUE(writeFileBytes(path, QByteArray(1000, 'v')));
    QString error;
    const auto whole = readWholeFile(path, &error, 1000);
    ASSERT_TRUE(whole) << error.toStdString();
    EXPECT_EQ(whole->size(), 1000);

    EXPECT_FALSE(readWholeFile(path, &error, 999));
    EXPECT_TRUE(error.startsWith("Cannot open " + QDir::toNativeSeparators(path) + "\n"));

    EXPECT_FALSE(readWholeFile(dir.filePath("none.cyc"), &error));
    EXPECT_TRUE(error.contains("none.cyc"));
}

} // namespace
