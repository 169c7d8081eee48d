/*
 * Decides where the settings file and the manual are looked for, from the program's folder and the
 * install layout the build was configured with. dataDirOfProgram is the core: it recognises a
 * program running from the configured prefix, or from a copy of the installed tree whose data
 * folder exists. isInstalledProgram, helpFileCandidates and locateSettings all build on its
 * answer. Once locateSettings has picked the file, prepareSettingsFolder must create its folder
 * before the first write, and settingsPlaceText tells the operator which file was chosen and why.
 * No state is shared; every function works on paths alone.
 */
#include "core/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSettingsFileName = QStringLiteral("morvane.ini");
const QString kProgramFolderName = QStringLiteral("morvane");
const QString kManualName = QStringLiteral("morvane-help.html");

// A folder as it is on the disk (symbolic links resolved) where it exists,
// else as written, so that /usr/bin and a path through a link to it agree.
QString samePlace(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, so the fallback only makes it
    // absolute and clean.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

QString below(const QString& root, const QString& sub) {
    // An absolute sub is taken as it is: below("/usr", "/opt/data") gives "/opt/data", while
    // below("/usr", "share") gives "/usr/share".
    if (QDir::isAbsolutePath(sub))
        return QDir::cleanPath(sub);
    return QDir::cleanPath(root + u'/' + sub);
}

// The root of an installed tree that `programDir` is the program folder of:
// the path left when the relative <binDir> is taken off its end.
QString treeRootOf(const QString& programDir, const InstallLayout& layout) {
    // With an absolute binDir or dataDir, no tree root can be found by taking a suffix off the
    // program folder.
    if (layout.binDir.isEmpty() || QDir::isAbsolutePath(layout.binDir) ||
        QDir::isAbsolutePath(layout.dataDir))
        return {};
    const QString dir = QDir::cleanPath(QDir(programDir).absolutePath());
    const QString tail = u'/' + QDir::cleanPath(layout.binDir);
    // For example, "/tmp/stage/usr/bin" with binDir "bin" ends in "/bin" and leaves the root
    // "/tmp/stage/usr".
    if (!dir.endsWith(tail))
        return {};
    const QString root = dir.left(dir.size() - tail.size());
    // A program in "/bin" leaves nothing behind, so the root is the filesystem root.
    return root.isEmpty() ? QStringLiteral("/") : root;
}

} // namespace

QString installedDataDir(const InstallLayout& layout) {
    return below(below(layout.prefix, layout.dataDir), kProgramFolderName);
}

QString dataDirOfProgram(const QString& programDir, const InstallLayout& layout) {
    if (programDir.isEmpty())
        return {};
    // A program running from the configured prefix itself counts as installed without checking
    // that the data folder exists. A relocated tree must prove itself by an existing data folder,
    // checked below.
    if (!layout.prefix.isEmpty() &&
        samePlace(programDir) == samePlace(below(layout.prefix, layout.binDir)))
        return installedDataDir(layout);
    const QString root = treeRootOf(programDir, layout);
    if (root.isEmpty())
        return {};
    const QString data = below(below(root, layout.dataDir), kProgramFolderName);
    return QFileInfo(data).isDir() ? data : QString();
}

bool isInstalledProgram(const QString& programDir, const InstallLayout& layout) {
    return !dataDirOfProgram(programDir, layout).isEmpty();
}

QStringList helpFileCandidates(const QString& programDir, const InstallLayout& layout) {
    QStringList paths;
    auto add = [&paths](const QString& dir) {
        if (dir.isEmpty())
            return;
        const QString path = QDir::cleanPath(dir + u'/' + kManualName);
        // Paths are compared after cleanPath, so when the program runs from the prefix, the second
        // and third candidates are the same path and appear once.
        if (!paths.contains(path))
            paths.append(path);
    };
    add(programDir);
    add(dataDirOfProgram(programDir, layout));
    if (!layout.prefix.isEmpty())
        add(installedDataDir(layout));
    return paths;
}

SettingsLocation locateSettings(const QString& programDir, const InstallLayout& layout,
                                const QString& settingsOption, const QString& userConfigDir) {
    // A relative option resolves against the current working folder, not the program folder.
    if (!settingsOption.isEmpty())
        return {QDir::cleanPath(QFileInfo(settingsOption).absoluteFilePath()),
                SettingsPlace::CommandLine};
    // Without a usable config folder, even an installed program falls back to the file beside it.
    if (isInstalledProgram(programDir, layout) && !userConfigDir.isEmpty())
        return {QDir::cleanPath(userConfigDir + u'/' + kSettingsFileName),
                SettingsPlace::UserConfigFolder};
    return {QDir::cleanPath(programDir + u'/' + kSettingsFileName), SettingsPlace::BesideProgram};
}

QString userConfigDir() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(base + u'/' + kProgramFolderName);
}

bool prepareSettingsFolder(const SettingsLocation& location, QString* error) {
    const QString folder = QFileInfo(location.filePath).absolutePath();
    // The call succeeds if the folder already exists or mkpath creates it.
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    if (error) {
        // mkpath gives no reason; the nearest existing parent usually tells it.
        QString parent = folder;
        // The walk stops at the filesystem root, whose absolutePath is itself, so it cannot loop.
        while (!QFileInfo::exists(parent)) {
            const QString up = QFileInfo(parent).absolutePath();
            if (up == parent)
                break;
            parent = up;
        }
        QString reason;
        // The reason is chosen in order: a file standing in the folder's place, then a parent that
        // cannot be written, else a general message.
        if (QFileInfo(parent).exists() && !QFileInfo(parent).isDir())
            reason =
                QCoreApplication::translate("SettingsLocation", "%1 is not a folder").arg(parent);
        else if (!QFileInfo(parent).isWritable())
            reason = QCoreApplication::translate("SettingsLocation", "no permission to write in %1")
                         .arg(parent);
        else
            reason =
                QCoreApplication::translate("SettingsLocation", "the folder could not be created");
        *error = QCoreApplication::translate("SettingsLocation",
                                             "Cannot create the settings folder %1: %2")
                     .arg(folder, reason);
    }
    return false;
}

QString settingsPlaceText(const SettingsLocation& location) {
    switch (location.place) {
    case SettingsPlace::CommandLine:
        return QCoreApplication::translate("SettingsLocation", "%1 (chosen with --settings)")
            .arg(location.filePath);
    case SettingsPlace::UserConfigFolder:
        return QCoreApplication::translate("SettingsLocation", "%1 (your configuration folder)")
            .arg(location.filePath);
    case SettingsPlace::BesideProgram:
        // BesideProgram leaves the switch for the final return, which also answers any value
        // outside the enum.
        break;
    }
    return QCoreApplication::translate("SettingsLocation", "%1 (beside the program)")
        .arg(location.filePath);
}
