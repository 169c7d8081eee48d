#include "app/description_settings.h"
#include "core/profile_file.h"

#include <gtest/gtest.h>

TEST(DescriptionSettings, EveryLineComesBackUnchanged) {
    const QStringList lines = {"Sample 12, KCl 0.1 M", "", "pH = 7", ";not a comment", "[Data]",
                               "  indented", "trailing ", "sample 12, kcl 0.1 m", "~tilde",
                               "Sample 12, KCl 0.1 M", "\ttab", "a]b"};
    ProfileDocument ini;
    ini.writeString("Setup", "C min", "0");
    writeDescription(ini, lines);
    const auto reread = ProfileDocument::fromBytes(ini.toBytes());
    EXPECT_EQ(readDescription(reread), lines);
    EXPECT_EQ(reread.readString("Setup", "C min", ""), "0"); // no description line became a section
}

TEST(DescriptionSettings, PlainLinesUseThePlainForm) {
    ProfileDocument ini;
    writeDescription(ini, {"First line", "Second line"});
    EXPECT_EQ(ini.toBytes(), QByteArray("[Info]\r\nFirst line=\r\nSecond line=\r\n"));
    writeDescription(ini, {});
    EXPECT_TRUE(ini.toBytes().isEmpty());
}

TEST(DescriptionSettings, AHandWrittenPlainFileReadsAsKeyNames) {
    const auto ini = ProfileDocument::fromBytes("[Info]\nElectrode Au\n Cell 3 =\nrate=x\n;c=\n");
    EXPECT_EQ(readDescription(ini), QStringList({"Cell 3", "rate"}));
}
