/*
 * Turns the program's arguments into one CommandLine value. parseCommandLine runs Qt's parser and
 * answers help and version first. It then checks which options may go together, makes paths
 * absolute, and hands --export to parseExport for the format, input and output checks. Every
 * mistake becomes a Refuse result built by refuse, with exit code 2. reportCommandLine prints the
 * help, version or refusal text and tells the caller whether to end. holdsToolkitOption only scans
 * the arguments and keeps no state.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// QFileInfo takes a relative path from the current folder, and cleanPath drops "." and ".." parts
// and repeated separators. For example, "data/../run.cyc" given in /home/lab becomes
// "/home/lab/run.cyc".
QString absolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The result starts from defaults, so anything already read, such as the settings file, is
// dropped. For example, the reason "--settings needs a file name." gives "morvane: --settings
// needs a file name.\nTry 'morvane --help' for more information.\n".
CommandLine refuse(const QString& reason, const QString& programName) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.exitCode = 2;
    result.text = programName + QStringLiteral(": ") + reason + QStringLiteral("\nTry '") +
                  programName + QStringLiteral(" --help' for more information.\n");
    return result;
}

// `result` comes by value with settingsFile already filled in. The function is only called when
// --export was set, so `formats` holds at least one value.
CommandLine parseExport(CommandLine result, const QStringList& formats, const QStringList& outputs,
                        bool force, const QStringList& files, const QString& programName) {
    // Each occurrence gives one value, so "--export csv --export pdf" is refused as "given 2
    // times".
    if (formats.size() > 1)
        return refuse(QStringLiteral("--export was given %1 times.").arg(formats.size()),
                      programName);
    // The format is matched in lower case, so "CSV" is taken and stored as "csv". The refusal
    // quotes the format as it was typed.
    const QString format = formats.constFirst().toLower();
    if (!kExportFormats.contains(format))
        return refuse(QStringLiteral("--export takes one of %1, not \"%2\".")
                          .arg(kExportFormats.join(QStringLiteral(", ")), formats.constFirst()),
                      programName);
    if (outputs.size() > 1)
        return refuse(QStringLiteral("--output was given %1 times.").arg(outputs.size()),
                      programName);
    QStringList inputs;
    // Empty arguments are skipped rather than counted as inputs, so `--export csv ""` alone is
    // refused as having no files.
    for (const QString& file : files)
        if (!file.isEmpty())
            inputs << absolutePath(file);
    if (inputs.isEmpty())
        return refuse(QStringLiteral("--export needs the measurement files to export."),
                      programName);
    // Several inputs, or a folder of them, give several outputs: only a
    // folder can take them.
    const bool severalOutputs = inputs.size() > 1 || QFileInfo(inputs.constFirst()).isDir();
    if (!outputs.isEmpty()) {
        const QString& output = outputs.constFirst();
        // "--output=" sets the option with an empty value, which is refused here.
        if (output.isEmpty())
            return refuse(QStringLiteral("--output needs a folder or a file name."), programName);
        // "-" is kept as it stands, not made absolute.
        if (output == QLatin1String("-")) {
            if (severalOutputs)
                return refuse(QStringLiteral("--output - writes one file to standard output, "
                                             "not several."),
                              programName);
            // Only csv, json and txt may go to standard output.
            if (exportsPicture(format))
                return refuse(
                    QStringLiteral("--output - writes csv, json or txt, not %1.").arg(format),
                    programName);
            result.exportOutput = output;
        } else {
            // With one output, PATH may be a file or a folder, existing or not. With several
            // outputs it must be an existing folder.
            if (severalOutputs && !QFileInfo(output).isDir())
                return refuse(QStringLiteral("--output must name an existing folder when "
                                             "several files are exported: %1")
                                  .arg(output),
                              programName);
            result.exportOutput = absolutePath(output);
        }
    }
    // When --output was not given, exportOutput stays empty.
    result.action = CommandLine::Action::Export;
    result.exportFormat = format;
    result.exportInputs = inputs;
    result.exportForce = force;
    return result;
}

} // namespace

// The checks run in a fixed order: parse errors, then help, then version, then option
// combinations, then --settings, then export or start. A later mistake is therefore not seen once
// help or version is asked for.
CommandLine parseCommandLine(const QStringList& arguments, const QString& version) {
    // The program is named by the file part of the first argument, so "/usr/bin/morvane" gives
    // "morvane".
    const QString programName = arguments.isEmpty() ? QStringLiteral("morvane")
                                                    : QFileInfo(arguments.constFirst()).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Morvane measures the capacitance of an electrochemical cell against the\n"
                       "electrode potential, with a capacitance meter and a programmable timer\n"
                       "on a parallel-port instrument bus (simulated instruments when the\n"
                       "computer has no parallel port).\n"
                       "\n"
                       "Settings: morvane.ini in ~/.config/morvane/ for an installed program,\n"
                       "beside the program for any other copy, or the file of --settings.\n"
                       "\n"
                       "Without a window or a display: --export turns measurement files into\n"
                       "csv, json or txt files, the graph as png or svg pictures (as File >\n"
                       "Export graph) or the printed report as pdf files, each beside its file\n"
                       "or in the folder --output names; a folder named stands for its *.cyc\n"
                       "files. Pictures take the colours, font and page setup of the settings\n"
                       "file. One line per file on standard error; exit status 0 when every\n"
                       "file was exported, 1 when any failed, 2 for a mistake on the command\n"
                       "line. For example:\n"
                       "  morvane --export csv --output csv-files measurements\n"
                       "  morvane --export pdf --settings lab.ini measurements"));
    // Our own help option: Qt's would also offer --help-all, whose Qt options
    // the program does not list.
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    // Qt's version option answers to -v and --version.
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Use FILE as the settings file (for example one file per bench). "
                       "The program creates it when it ends, if it does not exist."),
        QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Export the measurement files named as FORMAT (csv, json, txt, png, svg "
                       "or pdf) without opening a window."),
        QStringLiteral("FORMAT"));
    parser.addOption(exportOption);
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        QStringLiteral(
            "With --export: write the outputs into the folder PATH; with one input, "
            "PATH may name the output file, or be - for standard output (csv, json, txt)."),
        QStringLiteral("PATH"));
    parser.addOption(outputOption);
    const QCommandLineOption forceOption(
        QStringLiteral("force"), QStringLiteral("With --export: replace outputs that exist."));
    parser.addOption(forceOption);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A measurement file (*.cyc) to open at start; "
                                                "with --export, the files and folders to export."),
                                 QStringLiteral("[file...]"));

    // parse() reports unknown options or missing values without printing or exiting, so the error
    // goes through refuse like the program's own mistakes.
    if (!parser.parse(arguments))
        return refuse(parser.errorText(), programName);

    CommandLine result;
    // Help wins over version and over every later check, so "--help --output x" still shows the
    // help. exitCode stays 0.
    if (parser.isSet(helpOption)) {
        result.action = CommandLine::Action::ShowHelp;
        result.text = parser.helpText();
        // Without an application object (help asked before the toolkit
        // starts) Qt cannot name the program itself.
        result.text.replace(QStringLiteral("<executable_name>"), programName);
        // The printed text always ends with exactly one trailing line break added when it has
        // none.
        if (!result.text.endsWith(u'\n'))
            result.text += u'\n';
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = CommandLine::Action::ShowVersion;
        result.text = QStringLiteral("Morvane ") + version + u'\n';
        return result;
    }
    const QStringList files = parser.positionalArguments();
    const bool exporting = parser.isSet(exportOption);
    // Without --export, --output or --force alone is a mistake, even with no file named.
    if (!exporting && (parser.isSet(outputOption) || parser.isSet(forceOption)))
        return refuse(QStringLiteral("--output and --force belong to --export."), programName);
    // With --export, any number of files and folders is allowed; otherwise at most one.
    if (!exporting && files.size() > 1)
        return refuse(QStringLiteral("only one measurement file can be opened, %1 were named.")
                          .arg(files.size()),
                      programName);
    // values() gives one entry per occurrence, so repeats can be counted.
    const QStringList settings = parser.values(settingsOption);
    if (settings.size() > 1)
        return refuse(QStringLiteral("--settings was given %1 times.").arg(settings.size()),
                      programName);
    if (!settings.isEmpty()) {
        if (settings.constFirst().isEmpty())
            return refuse(QStringLiteral("--settings needs a file name."), programName);
        // An existing folder is refused, but a file that does not exist yet is taken as is.
        if (QFileInfo(settings.constFirst()).isDir())
            return refuse(QStringLiteral("--settings needs a file, %1 is a folder.")
                              .arg(settings.constFirst()),
                          programName);
        result.settingsFile = absolutePath(settings.constFirst());
    }
    if (exporting)
        return parseExport(result, parser.values(exportOption), parser.values(outputOption),
                           parser.isSet(forceOption), files, programName);
    // An empty file argument leaves measurementFile empty, as if none was named.
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        result.measurementFile = absolutePath(files.constFirst());
    return result;
}

// Start and Export print nothing and return false, so the caller goes on. The text is converted to
// the local 8-bit encoding. It is flushed so it is out before the program ends.
bool reportCommandLine(const CommandLine& commandLine) {
    FILE* stream = nullptr;
    switch (commandLine.action) {
    case CommandLine::Action::Start:
    case CommandLine::Action::Export:
        return false;
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        stream = stdout;
        break;
    case CommandLine::Action::Refuse:
        stream = stderr;
        break;
    }
    const QByteArray bytes = commandLine.text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
    return true;
}

bool holdsToolkitOption(const QStringList& arguments) {
    static const QStringList kToolkitOptions = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),
        QStringLiteral("session"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("title"),
        QStringLiteral("name"),
        QStringLiteral("visual"),
        QStringLiteral("ncols"),
        QStringLiteral("cmap"),
        QStringLiteral("nograb"),
        QStringLiteral("dograb"),
        QStringLiteral("qmljsdebugger"),
    };
    // Index 0 is the program itself. Arguments without a leading "-" are skipped, including option
    // values such as "fusion" after "-style".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (!name.startsWith(QLatin1Char('-')))
            continue;
        // Any number of dashes is stripped and everything from "=" on is dropped, so "-style",
        // "--style" and "--style=fusion" all give "style". A lone "-" gives an empty name, which
        // matches none of the options.
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (kToolkitOptions.contains(name))
            return true;
    }
    return false;
}
