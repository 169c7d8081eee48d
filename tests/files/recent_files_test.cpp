/*
 * Tests RecentFiles, the list of recently opened paths. Adding a path puts it first, and a path
 * that names the same file by another spelling moves up instead of appearing twice. The list keeps
 * at most eight entries. Writing stores the list in its own section of a ProfileDocument and
 * leaves other sections alone, and reading takes the entries by their number. recentFileMenuText
 * builds the menu label for an entry.
 */
#include "core/profile_file.h"
#include "files/recent_files.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Builds the expected "/data/<name>.cyc" paths in the order given, so each expectation reads
// newest first.
QStringList absolute(std::initializer_list<const char*> names) {
    QStringList paths;
    for (const char* name : names)
        paths << QStringLiteral("/data/%1.cyc").arg(QLatin1String(name));
    return paths;
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
    RecentFiles recent;
    for (const char* name : {"a", "b", "c"})
        recent.add(QStringLiteral("/data/%1.cyc").arg(QLatin1String(name)));
    EXPECT_EQ(recent.paths(), absolute({"c", "b", "a"}));
    // The same file by another spelling moves up instead of appearing twice.
    recent.add(QStringLiteral("/data/x/../a.cyc"));
    EXPECT_EQ(recent.paths(), absolute({"a", "c", "b"}));
    for (const char* name : {"d", "e", "f", "g", "h", "i"})
        recent.add(QStringLiteral("/data/%1.cyc").arg(QLatin1String(name)));
    // The six adds make nine distinct paths (i..d, a, c, b), so b, the oldest, falls off to keep
    // eight.
    EXPECT_EQ(recent.paths(), absolute({"i", "h", "g", "f", "e", "d", "a", "c"}));
    recent.remove(QStringLiteral("/data/g.cyc"));
    EXPECT_EQ(recent.paths(), absolute({"i", "h", "f", "e", "d", "a", "c"}));
    // A relative name is kept as the file it names now; a line break cannot
    // be stored in a settings line.
    recent.add(QStringLiteral("run.cyc"));
    // The relative name is resolved against the current folder at the moment it is added.
    EXPECT_EQ(recent.paths().first(), QDir::current().absoluteFilePath(QStringLiteral("run.cyc")));
    recent.add(QStringLiteral("/data/two\nlines.cyc"));
    // The list still holds eight entries after this add, and no entry holds a line break.
    EXPECT_EQ(recent.paths().size(), 8);
    EXPECT_FALSE(recent.paths().join(u'|').contains(u'\n'));
}

TEST(RecentFiles, SectionOfItsOwnSurvivesARoundTrip) {
    ProfileDocument settings = ProfileDocument::fromBytes("[Setup]\r\nP min=-100\r\n");
    RecentFiles written;
    for (const char* path : {"/old/b=c.cyc", "/new/a.cyc"})
        written.add(QString::fromLatin1(path));
    written.write(settings);
    const QByteArray bytes = settings.toBytes();
    // The newest path is File1, and an "=" inside a value is kept as part of the path.
    EXPECT_TRUE(bytes.contains("[Recent files]\r\nFile1=/new/a.cyc\r\nFile2=/old/b=c.cyc\r\n"))
        << bytes.toStdString();
    // The Setup section that was already there keeps its value after the write.
    EXPECT_EQ(settings.readString(QStringLiteral("Setup"), QStringLiteral("P min"), {}),
              QStringLiteral("-100"));

    RecentFiles read;
    read.read(ProfileDocument::fromBytes(bytes));
    EXPECT_EQ(read.paths(), written.paths());

    // An empty list leaves no section behind.
    RecentFiles().write(settings);
    EXPECT_FALSE(settings.toBytes().contains("Recent files"));
}

TEST(RecentFiles, HandEditedSectionIsReadByNumber) {
    const ProfileDocument settings = ProfileDocument::fromBytes(
        "[Recent files]\nFile3=/c.cyc\nFile1=/a.cyc\nFile2=\nFile4=relative.cyc\n"
        "File5=/a.cyc\nFile6=/b/./b.cyc\nFile9=/ninth.cyc\n");
    RecentFiles recent;
    recent.read(settings);
    // Entries follow their numbers, not their order in the file. The empty File2 and the relative
    // File4 are skipped, File5 repeats /a.cyc, File6 is cleaned to /b/b.cyc, and File9 is not
    // read.
    EXPECT_EQ(recent.paths(), QStringList({"/a.cyc", "/c.cyc", "/b/b.cyc"}));
    // Reading a document without the section clears the earlier entries.
    recent.read(ProfileDocument::fromBytes(""));
    EXPECT_TRUE(recent.isEmpty());
}

TEST(RecentFiles, MenuTextShowsTheNameAsWritten) {
    EXPECT_EQ(recentFileMenuText(0, QStringLiteral("/data/run 1.cyc")),
              QStringLiteral("&1 run 1.cyc"));
    // A "&" in the name is doubled so that the menu shows it instead of taking it as a shortcut.
    EXPECT_EQ(recentFileMenuText(7, QStringLiteral("/data/salt&pepper.cyc")),
              QStringLiteral("&8 salt&&pepper.cyc"));
    // Index 9 would get label 10, which has no shortcut key.
    EXPECT_EQ(recentFileMenuText(9, QStringLiteral("/x.cyc")), QStringLiteral("10 x.cyc"));
}

} // namespace
