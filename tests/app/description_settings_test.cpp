/*
 * Checks that writeDescription and readDescription carry description lines through a
 * ProfileDocument's bytes unchanged: blanks, repeats, lines differing only in case, brackets, "=",
 * control characters, a leading U+FEFF, long lines and many lines. The stored form is fixed byte
 * for byte, and a hand-written plain [Info] section reads back as its key names.
 */
#include "app/description_settings.h"
#include "core/profile_file.h"

#include <gtest/gtest.h>

TEST(DescriptionSettings, EveryLineComesBackUnchanged) {
    const QStringList lines = {"Sample 12, KCl 0.1 M",
                               "",
                               "pH = 7",
                               ";not a comment",
                               "[Data]",
                               "  indented",
                               "trailing ",
                               "sample 12, kcl 0.1 m",
                               "~tilde",
                               "Sample 12, KCl 0.1 M",
                               "\ttab",
                               "a]b"};
    ProfileDocument ini;
    // A Setup key written before the description shows afterwards whether any description line
    // leaked into another section.
    ini.writeString("Setup", "C min", "0");
    writeDescription(ini, lines);
    // The round trip goes through bytes, so both writing and parsing are exercised.
    const auto reread = ProfileDocument::fromBytes(ini.toBytes());
    EXPECT_EQ(readDescription(reread), lines);
    EXPECT_EQ(reread.readString("Setup", "C min", ""), "0"); // no description line became a section
}

TEST(DescriptionSettings, LongAndOddDescriptionsComeBackWhole) {
    const QString awkward = " = [" + QString(3000, u'x') + "=y ";
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << (i % 3 ? QStringLiteral("Run %1, KCl 0.1 M").arg(i) : QStringLiteral("pH = 7"));
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"control characters",
         {QString(QChar(26)) + "after Ctrl-Z", "tab\there", "nul" + QString(QChar(0))}},
        {"a leading U+FEFF", {QString(QChar(0xFEFF)) + "marked", QString(QChar(0xFEFF))}},
        {"3,000-character lines", {awkward, QString(3000, u'p'), awkward}},
        {"20,000 lines", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument ini;
        writeDescription(ini, c.lines);
        const QStringList got = readDescription(ProfileDocument::fromBytes(ini.toBytes()));
        ASSERT_EQ(got.size(), c.lines.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            ASSERT_TRUE(got[i] == c.lines[i]) << "line " << i + 1 << ": " << got[i].size() << " of "
                                              << c.lines[i].size() << " characters";
    }
}

TEST(DescriptionSettings, TheFormsOlderCopiesRead) {
    // Plain lines as keys with empty values; the others as "~N=~line".
    ProfileDocument ini;
    writeDescription(ini, {"First line", "", "pH = 7", "first LINE"});
    EXPECT_EQ(ini.toBytes(),
              QByteArray("[Info]\r\nFirst line=\r\n~2=~\r\n~3=~pH = 7\r\n~4=~first LINE\r\n"));
    // An empty description removes the [Info] section, leaving no bytes at all.
    writeDescription(ini, {});
    EXPECT_TRUE(ini.toBytes().isEmpty());
}

TEST(DescriptionSettings, AHandWrittenPlainFileReadsAsKeyNames) {
    const auto ini = ProfileDocument::fromBytes("[Info]\nElectrode Au\n Cell 3 =\nrate=x\n;c=\n");
    // Only " Cell 3 =" and "rate=x" give lines, as trimmed key names; "Electrode Au" without "="
    // and ";c=" give nothing.
    EXPECT_EQ(readDescription(ini), QStringList({"Cell 3", "rate"}));
}
