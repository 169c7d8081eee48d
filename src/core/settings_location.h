#pragma once

#include <QString>
#include <QStringList>

// Where the program's files are once it is installed: the prefix the build
// was configured with, and the program and data folders below it (relative
// paths such as "bin" and "share"; absolute ones are taken as they are).
struct InstallLayout {
    QString prefix;
    QString binDir = QStringLiteral("bin");
    QString dataDir = QStringLiteral("share");
};

// The folder of the installed program's own data (its manual) below a
// prefix: <prefix>/<dataDir>/morvane.
QString installedDataDir(const InstallLayout& layout);

// An installed program runs from <prefix>/<binDir>. A copy of the installed
// tree elsewhere (staged under DESTDIR, or installed with another prefix)
// counts as installed too: a program folder named like <binDir> whose tree
// holds the data folder <root>/<dataDir>/morvane beside it. A build folder
// or a copy of the program alone is not installed.
bool isInstalledProgram(const QString& programDir, const InstallLayout& layout);

// The data folder that belongs to the program in `programDir` when it runs
// from an installed tree (see isInstalledProgram); empty otherwise.
QString dataDirOfProgram(const QString& programDir, const InstallLayout& layout);

// The places the manual is looked for, in order: beside the program, then the
// data folder of its installed tree, then the data folder of the configured
// prefix. No path is listed twice.
QStringList helpFileCandidates(const QString& programDir, const InstallLayout& layout);

enum class SettingsPlace {
    BesideProgram,    // a build folder or a copy on a stick: as it always was
    UserConfigFolder, // an installed program: ~/.config/morvane
    CommandLine,      // --settings FILE
};

struct SettingsLocation {
    QString filePath; // absolute path of morvane.ini (or of the chosen file)
    SettingsPlace place = SettingsPlace::BesideProgram;
};

// Which settings file the program uses: `settingsOption` (--settings FILE,
// relative to the current folder) when given; else morvane.ini in
// `userConfigDir` for an installed program; else morvane.ini beside the
// program.
SettingsLocation locateSettings(const QString& programDir, const InstallLayout& layout,
                                const QString& settingsOption, const QString& userConfigDir);

// The user's configuration folder for Morvane: $XDG_CONFIG_HOME/morvane,
// by default ~/.config/morvane. (The application's own config location
// would carry the capitalised title "Morvane".)
QString userConfigDir();

// Creates the folder the settings file goes in, where it does not exist yet,
// so that the first write can succeed; false with the folder and the reason
// in `error` when it cannot be made.
bool prepareSettingsFolder(const SettingsLocation& location, QString* error = nullptr);

// One line for the operator: which file holds the settings and why.
QString settingsPlaceText(const SettingsLocation& location);
