#include "core/profile_file.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
ProfileDocument doc(const char* text) {
    return ProfileDocument::fromBytes(QByteArray(text));
}
} // namespace

TEST(ProfileFile, ReadRules) {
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
    for (const char* bad : {"Bad", "Frac", "Empty", "Big", "Missing"})
        EXPECT_EQ(d.readInteger("Numbers", bad, 77), 77) << bad;
    EXPECT_TRUE(d.readBool("Numbers", "Neg", false));
    EXPECT_FALSE(d.readBool("Numbers", "Bad", false));
    EXPECT_EQ(d.sectionKeys("setup"), QStringList({"C min", "Spaced Key", "Empty", "c MIN"}));
}

TEST(ProfileFile, ValuesAreCutAt2047Characters) {
    const QByteArray longValue(5000, 'v');
    const auto d = ProfileDocument::fromBytes("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(d.readString("S", "K", "").size(), 2047);
}

TEST(ProfileFile, ListingStopsAtAnEmptyNameAndAt16384Bytes) {
    EXPECT_EQ(doc("[S]\na=\nb=\n=x\nc=\n").sectionKeys("S"), QStringList({"a", "b"}));
    QByteArray many = "[S]\n";
    for (int i = 0; i < 5000; ++i)
        many += QByteArray::number(100000 + i) + "=\n"; // 7 bytes each with the terminator
    const QStringList keys = ProfileDocument::fromBytes(many).sectionKeys("S");
    EXPECT_EQ(keys.size(), 16384 / 7);
    EXPECT_EQ(keys.first(), "100000");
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
    dir.writeIni("[Info]\nd\xe9j\xe0 vu=\n");
    auto d = ProfileDocument::load(dir.iniPath());
    EXPECT_EQ(d.sectionKeys("Info"), QStringList({QString::fromUtf8("déjà vu")}));
    d.writeString("Setup", "P min", "-100");
    ASSERT_TRUE(d.save(dir.iniPath()));
    EXPECT_EQ(dir.readIni(),
              QByteArray("[Info]\r\nd\xe9j\xe0 vu=\r\n\r\n[Setup]\r\nP min=-100\r\n"));

    EXPECT_TRUE(ProfileDocument::load(dir.filePath("missing.ini")).sectionKeys("Info").isEmpty());
}

TEST(ProfileFile, AFailedSaveLeavesTheOldFileWhole) {
    TempProgramDir dir;
    dir.writeIni("[Setup]\r\nC min=1\r\n");
    auto d = ProfileDocument::load(dir.iniPath());
    d.writeString("Setup", "C min", QString(100000, 'x'));
    // A disk that fills up half-way through the new file.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved = d.save(dir.iniPath(), &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.readIni(), QByteArray("[Setup]\r\nC min=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"morvane.ini"});
}

TEST(ProfileFile, ASaveThatCannotCreateTheFileReportsWhy) {
    TempProgramDir dir;
    QString error;
    EXPECT_FALSE(ProfileDocument().save(dir.filePath("no/such/dir/morvane.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProfileFile, GarbageNeverCrashes) {
    QByteArray junk;
    for (int i = 0; i < 200000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    junk += "\n[Setup]\nC min=ok\n";
    junk += QByteArray(3'000'000, 'x');
    const auto d = ProfileDocument::fromBytes(junk);
    EXPECT_EQ(d.readString("Setup", "C min", ""), "ok");
}
