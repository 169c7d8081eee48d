/*
 * Installs the build once with cmake --install into a temporary DESTDIR and checks the staged tree
 * as a desktop and a user would meet it. SetUpTestSuite runs that install before any test and
 * keeps its log, and SetUp stops each test with the log if the install failed. staged, data and
 * program map install-relative names to the staged copies, using the prefix and directories from
 * build_info. run starts helpers or the installed program with a chosen environment and time
 * limit.
 */
#include "app/build_info.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kId = QString::fromLatin1(kMorvaneDesktopId);

// exitCode stays -1 when the process did not finish in time and becomes -2 when it crashed, so
// neither looks like a real exit code.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out, err;
};

ProcessResult run(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                  int limitMs = 60000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessResult result;
    // On timeout the process is killed and waited for, so no child outlives the call; the caller
    // sees exit code -1 and the reason in err.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not finish: " + process.errorString().toUtf8();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// A missing or unreadable file gives an empty array, so checks on its content fail instead of the
// test stopping.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One `cmake --install` of the build into a temporary DESTDIR, shared by the
// tests of this program.
class InstallTest : public testing::Test {
protected:
    // DESTDIR puts every installed path under the temporary directory, so the real prefix is not
    // written.
    static void SetUpTestSuite() {
        stage_ = std::make_unique<QTemporaryDir>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), stage_->path());
        const ProcessResult install =
            run(QStringLiteral(MORVANE_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(MORVANE_BUILD_DIR)}, env);
        // Standard output and error are kept together for the failure message in SetUp.
        installLog_ = install.out + install.err;
        installed_ = install.exitCode == 0;
    }
    // Resetting the QTemporaryDir removes the staged tree.
    static void TearDownTestSuite() { stage_.reset(); }

    void SetUp() override { ASSERT_TRUE(installed_) << installLog_.toStdString(); }

    // A path below the installed prefix, as staged.
    static QString staged(const QString& relative) {
        // cleanPath collapses the double slash that appears when the prefix itself starts with
        // one.
        return QDir::cleanPath(stage_->path() + u'/' + QString::fromLatin1(kMorvaneInstallPrefix) +
                               u'/' + relative);
    }
    static QString data(const QString& relative) {
        return staged(QString::fromLatin1(kMorvaneInstallDataDir) + u'/' + relative);
    }
    static QString program() {
        return staged(QString::fromLatin1(kMorvaneInstallBinDir) + QStringLiteral("/morvane"));
    }

    static std::unique_ptr<QTemporaryDir> stage_;
    static bool installed_;
    static QByteArray installLog_;
};

std::unique_ptr<QTemporaryDir> InstallTest::stage_;
bool InstallTest::installed_ = false;
QByteArray InstallTest::installLog_;

TEST_F(InstallTest, FilesAreWhereTheDesktopLooksForThem) {
    EXPECT_TRUE(QFileInfo(program()).isExecutable()) << program().toStdString();
    for (const QString& file :
         {QStringLiteral("morvane/morvane-help.html"), QStringLiteral("applications/%1.desktop"),
          QStringLiteral("metainfo/%1.metainfo.xml"), QStringLiteral("mime/packages/%1.xml"),
          QStringLiteral("icons/hicolor/scalable/apps/%1.svg"),
          QStringLiteral("man/man1/morvane.1.gz")}) {
        // Names holding %1 take the desktop id; the others are used as they are.
        const QString path = data(file.contains(u'%') ? file.arg(kId) : file);
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path =
            data(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kId));
        QImageReader reader(path);
        // QImageReader takes the format and size from the file header, so each PNG must really be
        // that many pixels square.
        EXPECT_EQ(reader.format(), "png") << path.toStdString();
        EXPECT_EQ(reader.size(), QSize(size, size)) << path.toStdString();
    }
}

TEST_F(InstallTest, DesktopEntryStartsTheProgramWithMeasurementFiles) {
    const QString entry =
        QString::fromUtf8(readFile(data(QStringLiteral("applications/%1.desktop").arg(kId))));
    auto value = [&entry](const char* key) {
        // With MultilineOption, ^ and $ match at every line, so the key's line is found anywhere
        // in the entry; a missing key captures an empty string.
        const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QLatin1String(key)),
                                      QRegularExpression::MultilineOption);
        return line.match(entry).captured(1);
    };
    // The program is found on the PATH by its installed name, and takes one file.
    EXPECT_EQ(value("Exec"), QStringLiteral("morvane %f"));
    EXPECT_EQ(value("Icon"), kId);
    EXPECT_TRUE(value("MimeType")
                    .split(u';')
                    .contains(QStringLiteral("application/x-morvane-measurement")));

    // The MIME database built from the installed type knows *.cyc by that name.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Without the tool the test is skipped rather than failed.
    if (updater.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed (package shared-mime-info)";
    // update-mime-database rebuilds the staged mime directory, writing globs2 beside the installed
    // type.
    const ProcessResult update = run(updater, {data(QStringLiteral("mime"))});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_TRUE(readFile(data(QStringLiteral("mime/globs2")))
                    .contains("application/x-morvane-measurement:*.cyc"));
}

TEST_F(InstallTest, DesktopEntryAndMetainfoValidate) {
    const QString desktopValidator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (desktopValidator.isEmpty() || appstream.isEmpty())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) or appstreamcli (appstream) "
                        "is not installed";
    const ProcessResult desktop =
        run(desktopValidator, {data(QStringLiteral("applications/%1.desktop").arg(kId))});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString() << desktop.err.toStdString();
    EXPECT_TRUE(desktop.out.isEmpty()) << desktop.out.toStdString(); // no hints either
    const ProcessResult metainfo =
        run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                        data(QStringLiteral("metainfo/%1.metainfo.xml").arg(kId))});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();
}

TEST_F(InstallTest, ReleaseNotesNameThisVersion) {
    const QByteArray version(kMorvaneVersion);
    const QByteArray metainfo = readFile(data(QStringLiteral("metainfo/%1.metainfo.xml").arg(kId)));
    // The first release element is taken as the newest, and its version must equal the build's.
    const QRegularExpression newestRelease(QStringLiteral("<release version=\"([^\"]+)\""));
    EXPECT_EQ(newestRelease.match(QString::fromUtf8(metainfo)).captured(1).toUtf8(), version);
    // gzip -dc writes the decompressed changelog to standard output; its first line must open with
    // the name and this version in parentheses.
    const ProcessResult changelog =
        run(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), data(QStringLiteral("doc/morvane/changelog.gz"))});
    EXPECT_TRUE(changelog.out.startsWith("morvane (" + version + ")"))
        << changelog.out.toStdString();
}

TEST_F(InstallTest, InstalledProgramPrintsHelpAndVersion) {
    // In a terminal without a display (a remote login) as well.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    // Removing every display variable leaves the program no GUI platform, so --version and --help
    // must succeed without one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.remove(QString::fromLatin1(name));
    const ProcessResult version = run(program(), {QStringLiteral("--version")}, noDisplay);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Morvane " + QByteArray(kMorvaneVersion) + "\n");
    const ProcessResult help = run(program(), {QStringLiteral("--help")}, noDisplay);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: morvane [options] [file...]\n"))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--settings <FILE>")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--export")) << help.out.toStdString();
    // An unknown option must exit with 2, print nothing to standard output and name the option in
    // its error.
    const ProcessResult wrong = run(program(), {QStringLiteral("--no-such-option")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.contains("no-such-option")) << wrong.err.toStdString();
}

// The installed program may not write beside itself: it keeps its settings
// in the user's configuration folder, opens the file named on its command
// line, and writes its settings when the system asks it to end.
TEST_F(InstallTest, InstalledProgramKeepsSettingsInTheUsersFolder) {
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString measurement = home.filePath(QStringLiteral("run.cyc"));
    {
        QFile f(measurement);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A small measurement file in CRLF lines with Setup, Info and Data sections; its P min
        // value is looked for later in the saved settings.
        f.write("[Setup]\r\nP min=-250\r\n[Info]\r\nGold\r\n[Data]\r\n1\r\n");
    }
    const QString bin = QFileInfo(program()).absolutePath();
    // Taking write permission from the program's folder makes any attempt to save beside the
    // program fail.
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                   QFileDevice::ReadOther | QFileDevice::ExeOther);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings and state go to folders inside the temporary home, and the offscreen platform lets
    // the window open without a display.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess morvane;
    morvane.setProcessEnvironment(env);
    morvane.start(program(), {measurement});
    ASSERT_TRUE(morvane.waitForStarted(10000));
    // The settings folder is made at start, once the program listens for
    // the request to end.
    const QString settingsFile = config + QStringLiteral("/morvane/morvane.ini");
    QDeadlineTimer ready(30000);
    // Polls every 20 ms until the settings folder exists, the program stops, or 30 s pass.
    while (!QFileInfo(QFileInfo(settingsFile).absolutePath()).isDir() && !ready.hasExpired() &&
           morvane.state() == QProcess::Running)
        QThread::msleep(20);
    morvane.terminate(); // SIGTERM, as at logout or shutdown
    const bool ended = morvane.waitForFinished(30000);
    // A program that ignores the request is killed, so the permissions below are still restored.
    if (!ended)
        morvane.kill();
    // Write permission is restored before any assertion can end the test, so the staged tree can
    // still be removed.
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther);
    ASSERT_TRUE(ended) << morvane.readAllStandardError().toStdString();
    EXPECT_EQ(morvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(morvane.exitCode(), 0) << morvane.readAllStandardError().toStdString();

    const QByteArray settings = readFile(settingsFile);
    // The file's parameters were loaded and written back at the end, and
    // the file opened is the first of the recent files.
    EXPECT_TRUE(settings.contains("P min=-250")) << settings.toStdString();
    // encodeName gives the path in the file system's 8-bit form, the form it is expected in within
    // the settings.
    EXPECT_TRUE(settings.contains("File1=" + QFile::encodeName(measurement)))
        << settings.toStdString();
    // Nothing was written beside the program.
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral("/morvane.ini")));
}

} // namespace
