#include "core/settings_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A scratch file system: a configured prefix, a staged copy of an installed
// tree, a build folder and a lone copy of the program.
class SettingsLocationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const char* dir : {"prefix/bin", "prefix/share/morvane", "stage/usr/bin",
                                "stage/usr/share/morvane", "build/bin", "stick/bin", "home/cfg"})
            ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(dir)));
        layout_.prefix = path("prefix");
    }
    QString path(const char* sub) const { return root_.filePath(QString::fromLatin1(sub)); }

    QTemporaryDir root_;
    InstallLayout layout_;
};

TEST_F(SettingsLocationTest, ChoosesTheFileByWhereTheProgramRuns) {
    struct Case {
        const char* programDir;
        const char* option;
        SettingsPlace place;
        const char* file; // relative to the scratch root
    };
    const Case cases[] = {
        {"prefix/bin", "", SettingsPlace::UserConfigFolder, "home/cfg/morvane.ini"},
        {"prefix/bin/", "", SettingsPlace::UserConfigFolder, "home/cfg/morvane.ini"},
        // Staged under DESTDIR: an installed tree that is not at the prefix.
        {"stage/usr/bin", "", SettingsPlace::UserConfigFolder, "home/cfg/morvane.ini"},
        {"build/bin", "", SettingsPlace::BesideProgram, "build/bin/morvane.ini"},
        // A bin folder without the program's data beside it is no installed tree.
        {"stick/bin", "", SettingsPlace::BesideProgram, "stick/bin/morvane.ini"},
        {"prefix/bin", "other/bench2.ini", SettingsPlace::CommandLine, "other/bench2.ini"},
        {"build/bin", "other/../bench2.ini", SettingsPlace::CommandLine, "bench2.ini"},
    };
    const QString savedCwd = QDir::currentPath();
    QDir::setCurrent(root_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programDir) + " " + c.option);
        const SettingsLocation got = locateSettings(
            path(c.programDir), layout_, QString::fromLatin1(c.option), path("home/cfg"));
        EXPECT_EQ(got.place, c.place);
        EXPECT_EQ(got.filePath, QDir::cleanPath(path(c.file)));
    }
    QDir::setCurrent(savedCwd);
}

TEST_F(SettingsLocationTest, InstalledCheckSeesThroughLinksAndNeedsAConfigFolder) {
    // A prefix configured through a link to where the program really runs
    // (whose data folder is not installed yet) still matches.
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("bare/bin")));
    ASSERT_TRUE(QFile::link(path("bare"), path("linked")));
    const InstallLayout linked{path("linked"), QStringLiteral("bin"), QStringLiteral("share")};
    EXPECT_TRUE(isInstalledProgram(path("bare/bin"), linked));
    EXPECT_FALSE(isInstalledProgram(path("bare/bin"), layout_));
    // The prefix as configured need not exist for the build folder to be
    // told apart from it.
    InstallLayout elsewhere{path("nowhere"), QStringLiteral("bin"), QStringLiteral("share")};
    EXPECT_FALSE(isInstalledProgram(path("build/bin"), elsewhere));
    EXPECT_TRUE(isInstalledProgram(path("stage/usr/bin"), elsewhere));
    // Without a configuration folder (no home) the file stays beside the program.
    EXPECT_EQ(locateSettings(path("prefix/bin"), layout_, {}, {}).place,
              SettingsPlace::BesideProgram);
}

TEST_F(SettingsLocationTest, ManualIsLookedForBesideTheProgramThenInTheDataFolders) {
    const QString manual = QStringLiteral("/morvane-help.html");
    EXPECT_EQ(helpFileCandidates(path("build/bin"), layout_),
              QStringList({path("build/bin") + manual, path("prefix/share/morvane") + manual}));
    EXPECT_EQ(helpFileCandidates(path("stage/usr/bin"), layout_),
              QStringList({path("stage/usr/bin") + manual, path("stage/usr/share/morvane") + manual,
                           path("prefix/share/morvane") + manual}));
    // At the prefix itself the two data folders are one.
    EXPECT_EQ(helpFileCandidates(path("prefix/bin"), layout_).size(), 2);
}

TEST_F(SettingsLocationTest, UserFolderFollowsXdgConfigHomeAndIsCreatedOnDemand) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("xdg")));
    EXPECT_EQ(userConfigDir(), path("xdg/morvane"));
    saved.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", saved);

    const SettingsLocation nested{path("xdg/a/b/morvane.ini"), SettingsPlace::UserConfigFolder};
    QString error;
    EXPECT_TRUE(prepareSettingsFolder(nested, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path("xdg/a/b")).isDir());

    // A plain file where a folder should be: refused, and the message says so.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SettingsLocation blocked{path("blocker/morvane/morvane.ini"),
                                   SettingsPlace::UserConfigFolder};
    EXPECT_FALSE(prepareSettingsFolder(blocked, &error));
    EXPECT_TRUE(error.contains(path("blocker/morvane"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("is not a folder"))) << error.toStdString();
}

} // namespace
