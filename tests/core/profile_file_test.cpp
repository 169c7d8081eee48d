/*
 * Exercises ProfileDocument, an INI text held in memory. fromBytes or load parse it, and lookups
 * match section and key names regardless of case, with the first copy winning. The write, erase
 * and replace calls change it; toBytes or save then put it out with CRLF line ends and a blank
 * line between sections. A byte order mark at the start is dropped, and a failed save keeps the
 * old file.
 */
#include "core/profile_file.h"
#include "files/file_test_support.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
ProfileDocument doc(const char* text) {
    return ProfileDocument::fromBytes(QByteArray(text));
}
} // namespace

TEST(ProfileFile, ReadRules) {
    // Spaces and tabs around a key are trimmed, while the value keeps everything after the first
    // '='. Comment lines and lines without '=' hold no keys, and a repeated key or section is
    // shadowed by its first copy.
    const auto d = doc("[Setup]\r\n"
                       "C min=5\n"
                       " Spaced Key \t= value with = sign \n"
                       "Empty=\n"
                       "c MIN=second wins never\n"
                       ";Comment=1\n"
                       "no equals sign\n"
                       "[setup]\n"
                       "Other=x\n"
                       "[Numbers]\n"
                       "Hex=$1F\nHex2=0x10\nBad=yes\nFrac=3.7\nNeg=-4\nEmpty=\nBig=99999999999\n");
    EXPECT_EQ(d.readString("SETUP", "c min", "d"), "5");
    EXPECT_EQ(d.readString("Setup", "spaced key", "d"), " value with = sign ");
    EXPECT_EQ(d.readString("Setup", "Empty", "d"), "");
    EXPECT_EQ(d.readString("Setup", "Missing", "d"), "d");
    EXPECT_EQ(d.readString("Setup", ";Comment", "d"), "d");
    EXPECT_EQ(d.readString("Setup", "Other", "d"), "d"); // first of duplicated sections wins
    EXPECT_EQ(d.readString("Nowhere", "C min", "d"), "d");
    EXPECT_EQ(d.readInteger("Numbers", "Hex", 0), 31);
    EXPECT_EQ(d.readInteger("Numbers", "Hex2", 0), 16);
    EXPECT_EQ(d.readInteger("Numbers", "Neg", 0), -4);
    // Each of these fails the strict integer rule (no integer, a fraction, empty, beyond int,
    // absent), so the default comes back.
    for (const char* bad : {"Bad", "Frac", "Empty", "Big", "Missing"})
        EXPECT_EQ(d.readInteger("Numbers", bad, 77), 77) << bad;
    // -4 is a nonzero integer and reads as true; "yes" gives the default false.
    EXPECT_TRUE(d.readBool("Numbers", "Neg", false));
    EXPECT_FALSE(d.readBool("Numbers", "Bad", false));
    // Keys come in file order from the first copy only, with the shadowed "c MIN" included and
    // without the comment or the line that lacks '='.
    EXPECT_EQ(d.sectionKeys("setup"), QStringList({"C min", "Spaced Key", "Empty", "c MIN"}));
}

TEST(ProfileFile, ValuesAndListingsAreReadWhole) {
    const QByteArray longValue(5000, 'v');
    QByteArray many = "[S]\nK=" + longValue + "\n";
    for (int i = 0; i < 5000; ++i)
        many += QByteArray::number(100000 + i) + "=\n";
    const auto d = ProfileDocument::fromBytes(many);
    EXPECT_EQ(d.readString("S", "K", "").size(), 5000);
    EXPECT_EQ(d.sectionEntries("S").front().value.size(), 5000);
    const QStringList keys = d.sectionKeys("S");
    ASSERT_EQ(keys.size(), 5001);
    EXPECT_EQ(keys.last(), "104999");
    // An empty name still ends the listing, as it always did.
    EXPECT_EQ(doc("[S]\na=\nb=\n=x\nc=\n").sectionKeys("S"), QStringList({"a", "b"}));
}

TEST(ProfileFile, AByteOrderMarkIsSkippedAndNotWrittenAgain) {
    const struct {
        const char* name;
        const char* file;
        const char* setupKeys; // of the section read, joined by ","
        const char* afterWrite;
    } cases[] = {
        {"the first section is seen", "\xEF\xBB\xBF[Setup]\r\nC min=5\r\n", "C min",
         "[Setup]\r\nC min=6\r\n"},
        // An older copy saw no header behind the mark and wrote the section
        // again at the end: that copy holds the last session's values.
        {"the copy written behind a hidden section wins",
         "\xEF\xBB\xBF[Setup]\r\nC min=5\r\nP min=-7\r\n\r\n[Info]\r\nx=\r\n\r\n"
         "[Setup]\r\nC min=9\r\n",
         "C min", "[Info]\r\nx=\r\n\r\n[Setup]\r\nC min=6\r\n"},
        {"a mark before a comment", "\xEF\xBB\xBF; made by hand\n[Setup]\nC min=5\n", "C min",
         "; made by hand\r\n[Setup]\r\nC min=6\r\n"},
        // A file that got a second mark reads as it will after it is saved.
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Setup]\r\nC min=5\r\n", "C min",
         "[Setup]\r\nC min=6\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = doc(c.file);
        EXPECT_EQ(d.sectionKeys("Setup").join(','), QString::fromLatin1(c.setupKeys));
        // In the second case only the later copy's key is listed, and after the write the copy
        // behind the mark is gone from the output.
        d.writeString("Setup", "C min", "6");
        EXPECT_EQ(d.toBytes(), QByteArray(c.afterWrite));
    }
    // Only the mark at the very start is one: a key may begin with U+FEFF.
    const auto d = doc("[Info]\n\xEF\xBB\xBFline=\n");
    EXPECT_EQ(d.sectionKeys("Info"), QStringList{QString(QChar(0xFEFF)) + "line"});
}

TEST(ProfileFile, ErasingASectionErasesEveryCopyOfIt) {
    auto d = doc("[Info]\nnew=\n[Setup]\nX=1\n\n[info]\nstale=\n[Other]\nY=2\n");
    // Every copy goes, whatever the case of its name, and the other sections keep their lines.
    d.eraseSection("Info");
    EXPECT_TRUE(d.sectionKeys("Info").isEmpty());
    EXPECT_EQ(d.toBytes(), QByteArray("[Setup]\r\nX=1\r\n\r\n[Other]\r\nY=2\r\n"));
    // An absent section is appended at the end under the spelling given, and an empty list removes
    // the section, as Setup's absence from the output shows.
    d.replaceSection("INFO", {{"a", ""}, {"~2", "~b"}});
    d.replaceSection("Setup", {});
    EXPECT_EQ(d.toBytes(), QByteArray("[Other]\r\nY=2\r\n\r\n[INFO]\r\na=\r\n~2=~b\r\n"));
}

TEST(ProfileFile, WriteRules) {
    auto d = doc("; head\n[Setup]\nC min=1\n\n[Other]\nX=1\n");
    d.writeString("setup", "c MIN", "2");   // in place, keeps the spelling
    d.writeString("Setup", "C max", "100"); // after the last non-blank line of the section
    d.writeInteger("New", "N", -5);         // new section at the end
    d.writeBool("New", "Flag", true);
    d.writeString("Other", "Y", "a=b");
    EXPECT_EQ(d.toBytes(),
              QByteArray("; head\r\n[Setup]\r\nC min=2\r\nC max=100\r\n\r\n"
                         "[Other]\r\nX=1\r\nY=a=b\r\n\r\n[New]\r\nN=-5\r\nFlag=1\r\n"));
    d.eraseSection("SETUP");
    EXPECT_EQ(d.readString("Setup", "C min", "gone"), "gone");
    EXPECT_EQ(d.readString("Other", "X", ""), "1");
}

TEST(ProfileFile, CreatesTheFileAndLeavesUntouchedBytesAlone) {
    TempProgramDir dir;
    // 0xE9 and 0xE0 are not valid UTF-8, yet the key reads as déjà vu, and the line is saved with
    // those same bytes, only its end becoming CRLF.
    dir.writeIni("[Info]\nd\xe9j\xe0 vu=\n");
    auto d = ProfileDocument::load(dir.iniPath());
    EXPECT_EQ(d.sectionKeys("Info"), QStringList({QString::fromUtf8("déjà vu")}));
    d.writeString("Setup", "P min", "-100");
    ASSERT_TRUE(d.save(dir.iniPath()));
    EXPECT_EQ(dir.readIni(),
              QByteArray("[Info]\r\nd\xe9j\xe0 vu=\r\n\r\n[Setup]\r\nP min=-100\r\n"));

    // A missing file loads as an empty document.
    EXPECT_TRUE(ProfileDocument::load(dir.filePath("missing.ini")).sectionKeys("Info").isEmpty());
}

TEST(ProfileFile, AFailedSaveLeavesTheOldFileWhole) {
    // A disk that fills up half-way through the new file, whether the file
    // fits the write buffer or not.
    for (const int size : {5000, 100000}) {
        SCOPED_TRACE(size);
        TempProgramDir dir;
        dir.writeIni("[Setup]\r\nC min=1\r\n");
        auto d = ProfileDocument::load(dir.iniPath());
        d.writeString("Setup", "C min", QString(size, 'x'));
        QString error;
        bool saved = true;
        {
            FileSizeLimit full(4096);
            ASSERT_TRUE(full.set());
            saved = d.save(dir.iniPath(), &error);
        }
        // Besides the failure, the save must name the file, leave the old bytes intact and leave
        // no other file in the folder.
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains(dir.iniPath())) << error.toStdString();
        EXPECT_EQ(dir.readIni(), QByteArray("[Setup]\r\nC min=1\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"morvane.ini"});
    }
}

TEST(ProfileFile, ASaveThatCannotCreateTheFileReportsWhy) {
    TempProgramDir dir;
    QString error;
    // A folder that does not exist makes the save fail with a nonempty message.
    EXPECT_FALSE(ProfileDocument().save(dir.filePath("no/such/dir/morvane.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProfileFile, GarbageNeverCrashes) {
    QByteArray junk;
    // 7919 is odd, so these bytes cycle through all 256 values, NUL, CR, LF, '[' and '=' among
    // them, before the real section and a 3,000,000-byte line.
    for (int i = 0; i < 200000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    junk += "\n[Setup]\nC min=ok\n";
    junk += QByteArray(3'000'000, 'x');
    const auto d = ProfileDocument::fromBytes(junk);
    EXPECT_EQ(d.readString("Setup", "C min", ""), "ok");
}
