#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do on its command line:
//
//   morvane [--settings FILE] [MEASUREMENT-FILE]
//   morvane --export FORMAT [--output PATH] [--force] [--settings FILE] FILE...
//   morvane --help | --version
struct CommandLine {
    enum class Action {
        Start,       // open the main window (with `measurementFile` when given)
        ShowHelp,    // print `text` to standard output and end with `exitCode` 0
        ShowVersion, // likewise
        Refuse,      // print `text` to standard error and end with `exitCode` 2
        Export,      // export `exportInputs` as `exportFormat`, without a window
    };
    Action action = Action::Start;
    QString measurementFile; // absolute path, empty when none was named
    QString settingsFile;    // absolute path, empty when --settings was not given
    QString text;            // help, version or the reason for refusing
    int exitCode = 0;

    // --export: the format (one of kExportFormats), the files and folders
    // named (absolute paths), where the outputs go (absolute path, "-" for
    // standard output, empty: beside each input) and whether an existing
    // output may be replaced.
    QString exportFormat;
    QStringList exportInputs;
    QString exportOutput;
    bool exportForce = false;
};

// The formats --export writes: the data, then the pictures (the graph and
// the printed report), which cannot go to standard output.
inline const QStringList kExportFormats = {QStringLiteral("csv"), QStringLiteral("json"),
                                           QStringLiteral("txt"), QStringLiteral("png"),
                                           QStringLiteral("svg"), QStringLiteral("pdf")};
inline bool exportsPicture(const QString& format) {
    return format == QLatin1String("png") || format == QLatin1String("svg") ||
           format == QLatin1String("pdf");
}

// Reads `arguments` (the first one is the program itself, as in
// QCoreApplication::arguments(), after Qt took its own options). Relative
// paths are taken from the current folder. `version` is the build's version.
CommandLine parseCommandLine(const QStringList& arguments, const QString& version);

// Whether `arguments` hold one of the toolkit's own options (-platform,
// -style, -display ...), which the toolkit takes out once it starts: until
// then a mistake on the command line may be one of those, and cannot be
// refused yet.
bool holdsToolkitOption(const QStringList& arguments);

// Prints the text of a help, version or refusal to the stream it belongs to.
// Returns true when the program should end now, with `exitCode`.
bool reportCommandLine(const CommandLine& commandLine);
