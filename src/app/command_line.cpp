#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

QString absolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

CommandLine refuse(const QString& reason, const QString& programName) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.exitCode = 2;
    result.text = programName + QStringLiteral(": ") + reason + QStringLiteral("\nTry '") +
                  programName + QStringLiteral(" --help' for more information.\n");
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& version) {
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
                       "beside the program for any other copy, or the file of --settings."));
    // Our own help option: Qt's would also offer --help-all, whose Qt options
    // the program does not list.
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Use FILE as the settings file (for example one file per bench). "
                       "The program creates it when it ends, if it does not exist."),
        QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A measurement file (*.cyc) to open at start."),
                                 QStringLiteral("[file]"));

    if (!parser.parse(arguments))
        return refuse(parser.errorText(), programName);

    CommandLine result;
    if (parser.isSet(helpOption)) {
        result.action = CommandLine::Action::ShowHelp;
        result.text = parser.helpText();
        // Without an application object (help asked before the toolkit
        // starts) Qt cannot name the program itself.
        result.text.replace(QStringLiteral("<executable_name>"), programName);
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
    if (files.size() > 1)
        return refuse(QStringLiteral("only one measurement file can be opened, %1 were named.")
                          .arg(files.size()),
                      programName);
    const QStringList settings = parser.values(settingsOption);
    if (settings.size() > 1)
        return refuse(QStringLiteral("--settings was given %1 times.").arg(settings.size()),
                      programName);
    if (!settings.isEmpty()) {
        if (settings.constFirst().isEmpty())
            return refuse(QStringLiteral("--settings needs a file name."), programName);
        if (QFileInfo(settings.constFirst()).isDir())
            return refuse(QStringLiteral("--settings needs a file, %1 is a folder.")
                              .arg(settings.constFirst()),
                          programName);
        result.settingsFile = absolutePath(settings.constFirst());
    }
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        result.measurementFile = absolutePath(files.constFirst());
    return result;
}

bool reportCommandLine(const CommandLine& commandLine) {
    FILE* stream = nullptr;
    switch (commandLine.action) {
    case CommandLine::Action::Start:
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (!name.startsWith(QLatin1Char('-')))
            continue;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (kToolkitOptions.contains(name))
            return true;
    }
    return false;
}
