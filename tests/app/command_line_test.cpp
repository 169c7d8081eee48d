/*
 * Tests parseCommandLine, which turns the program's argument list into an action (start, show
 * help, show version or refuse) with an exit code, a text and absolute file paths, and
 * holdsToolkitOption, which tells toolkit options from mistakes. The parse helper fixes the
 * version to "1.2.3", which the version text must echo.
 */
#include "app/command_line.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

CommandLine parse(QStringList arguments) {
    // The program path fills the first place, as in a real argument list, so the cases list only
    // what the user typed.
    arguments.prepend(QStringLiteral("/usr/bin/morvane"));
    return parseCommandLine(arguments, QStringLiteral("1.2.3"));
}

TEST(CommandLine, FileAndSettingsBecomeAbsolutePaths) {
    QTemporaryDir dir;
    const QString savedCwd = QDir::currentPath();
    // Relative names then resolve inside the temporary folder; the saved folder is restored at the
    // end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Case {
        QStringList arguments;
        const char* file;     // relative to the current folder, "" for none
        const char* settings; // likewise
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"run.cyc"}, "run.cyc", ""},
        {{"sub/../run 1.cyc"}, "run 1.cyc", ""},
        {{"--settings", "bench2.ini"}, "", "bench2.ini"},
        {{"--settings=cfg/b.ini", "run.cyc"}, "run.cyc", "cfg/b.ini"},
        {{"run.cyc", "--settings", "/tmp/x.ini"}, "run.cyc", "/tmp/x.ini"},
        // Everything after "--" is a file, even a name that looks like an option.
        {{"--", "--version"}, "--version", ""},
    };
    // An empty expectation stays an empty QString, and any other is made absolute and cleaned, so
    // "sub/../run 1.cyc" becomes "<dir>/run 1.cyc".
    auto expected = [&dir](const char* path) {
        if (!*path)
            return QString();
        return QDir::cleanPath(QDir(dir.path()).absoluteFilePath(QString::fromUtf8(path)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine got = parse(c.arguments);
        // On a failure the parser's text is printed, which explains a refusal.
        EXPECT_EQ(got.action, Action::Start) << got.text.toStdString();
        EXPECT_EQ(got.measurementFile, expected(c.file));
        EXPECT_EQ(got.settingsFile, expected(c.settings));
    }
    QDir::setCurrent(savedCwd);
}

TEST(CommandLine, HelpAndVersionAreTextsForStandardOutput) {
    for (const char* option : {"--help", "-h", "-?"}) {
        // A help option wins even with a file name beside it.
        const CommandLine help = parse({QString::fromLatin1(option), "run.cyc"});
        EXPECT_EQ(help.action, Action::ShowHelp) << option;
        EXPECT_EQ(help.exitCode, 0);
        for (const char* mentioned : {"--settings <FILE>", "--version", "file", "Usage:"})
            EXPECT_TRUE(help.text.contains(QString::fromLatin1(mentioned)))
                << mentioned << "\n"
                << help.text.toStdString();
    }
    for (const char* option : {"--version", "-v"}) {
        const CommandLine version = parse({QString::fromLatin1(option)});
        EXPECT_EQ(version.action, Action::ShowVersion) << option;
        // The version text is the program name, the version handed to the parser and a newline.
        EXPECT_EQ(version.text, QStringLiteral("Morvane 1.2.3\n"));
        EXPECT_EQ(version.exitCode, 0);
    }
}

TEST(CommandLine, MistakesAreRefusedWithTheReason) {
    struct Case {
        QStringList arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "frobnicate"},
        {{"--help-all"}, "help-all"},
        {{"a.cyc", "b.cyc"}, "only one measurement file"},
        {{"--settings"}, "settings"},
        {{"--settings="}, "--settings needs a file name"},
        {{"--settings", "/"}, "is a folder"},
        {{"--settings", "a.ini", "--settings", "b.ini"}, "given 2 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine got = parse(c.arguments);
        // Every refusal has a non-zero exit code, names the reason and points to "morvane --help".
        EXPECT_EQ(got.action, Action::Refuse);
        EXPECT_NE(got.exitCode, 0);
        EXPECT_TRUE(got.text.contains(QString::fromLatin1(c.reason))) << got.text.toStdString();
        EXPECT_TRUE(got.text.contains(QStringLiteral("morvane --help"))) << got.text.toStdString();
    }
}

TEST(CommandLine, ToolkitOptionsAreToldFromMistakes) {
    const struct {
        QStringList arguments;
        bool toolkit;
    } cases[] = {
        {{"--bogus"}, false},
        {{"-platform", "offscreen", "run.cyc"}, true},
        {{"--style=fusion"}, true},
        {{"-display", ":1", "--bogus"}, true},
        {{"platform"}, false}, // a file named so is no option
        {{"--settings", "style"}, false},
    };
    // "-platform", "-display" and "--style=" count as toolkit options, even beside a mistake such
    // as --bogus, while "platform" without a dash and "style" as the value of --settings do not.
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        // holdsToolkitOption takes the whole list, program path included, so the path is added
        // here by hand.
        arguments.prepend(QStringLiteral("/usr/bin/morvane"));
        EXPECT_EQ(holdsToolkitOption(arguments), c.toolkit) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
