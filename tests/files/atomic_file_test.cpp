/*
 * Checks that replaceFile swaps a file's contents as a whole. On success only the target remains
 * in the folder. When writing fails, from the file-size limit or from a folder without write
 * permission, the old bytes stay and the error names the path. Also checks that readWholeFile
 * fails on a missing file with a message naming it.
 */
#include "files/atomic_file.h"

#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a comparison fails visibly instead of
    // matching empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeOld(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old file\r\n");
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    TempProgramDir dir;
    const QString path = dir.filePath("a.cyc");
    writeOld(path);
    QString error;
    ASSERT_TRUE(replaceFile(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(contents(path), "new");
    // Only a.cyc is listed, so no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.cyc"});
}

// A write that runs out of room half way (the file-size limit stands in for
// a full disk) leaves the old file byte for byte and no temporary file.
TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    TempProgramDir dir;
    const QString path = dir.filePath("a.cyc");
    writeOld(path);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that passing the limit makes the write fail with an error instead of
    // ending the test process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A 64 KiB limit against a 1 MiB write: the write must pass the limit part way through.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = replaceFile(path, QByteArray(1 << 20, 'x'), &error);
    // Limit and handler go back before the checks, so the rest of the test process writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_EQ(contents(path), "old file\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.cyc"});
}

TEST(AtomicFile, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    TempProgramDir dir;
    const QString path = dir.filePath("a.cyc");
    writeOld(path);
    // Without the owner's write bit no new entry can be made in the folder; the bit is given back
    // right after the call so the folder can be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool ok = replaceFile(path, "new", &error);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(contents(path), "old file\r\n");
}

TEST(AtomicFile, ReadingAMissingFileNamesIt) {
    TempProgramDir dir;
    QString error;
    EXPECT_FALSE(readWholeFile(dir.filePath("none.cyc"), &error));
    EXPECT_TRUE(error.contains("none.cyc"));
}

} // namespace
