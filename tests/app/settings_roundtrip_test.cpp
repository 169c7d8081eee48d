/*
 * Checks how the program reads its settings file at start and writes it back at close, by running
 * the windows in a temporary program folder and comparing sections of the file afterwards.
 * sectionText cuts one section out of the written file, so each check ignores line endings and the
 * other sections. runProgram builds the windows, lets a test act on the main window, closes it and
 * checks that no error prompt was recorded. The cases cover defaults, odd stored values, the
 * description, experiment facts, analysis settings, a byte order mark, a repeated section, a
 * read-only folder, a failed write and unreadable files.
 */
#include "app/analysis_window.h"
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/parameter_panel.h"
#include "core/profile_file.h"
#include "files/file_test_support.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

namespace {

// The lines of one section of a settings file, header included.
QByteArray sectionText(const QByteArray& file, const QByteArray& name) {
    // Each kept line ends in a bare '\n', so the expected texts carry no '\r' whatever the file
    // used.
    QByteArray out;
    // Starts false, so lines before the first header are never taken.
    bool inside = false;
    for (const QByteArray& line : file.split('\n')) {
        // Splitting on '\n' leaves the '\r' of CRLF lines, so "[Setup]\r" becomes "[Setup]" before
        // it is compared.
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        // Every header ends or starts a section; a repeated header of the same name starts it
        // again, and both sections' lines are appended.
        if (l.startsWith('['))
            inside = l == '[' + name + ']';
        // Blank lines are dropped; a file without the section gives an empty array.
        if (inside && !l.isEmpty())
            out += l + '\n';
    }
    return out;
}

// Starts the program in `dir`, lets `touch` act on the main window, closes it
// and destroys the windows, as a normal end does.
void runProgram(const TempProgramDir& dir, const std::function<void(MainWindow&)>& touch = {}) {
    // The windows are destroyed when this function returns, which is the normal end the
    // comparisons afterwards depend on.
    AppWindows windows(dir.path());
    auto prompts = std::make_unique<RecordingPrompts>();
    // Kept as a plain pointer before ownership moves to the window; it is only read below, while
    // the windows still exist.
    const RecordingPrompts* seen = prompts.get();
    // Set before `touch`, so messages raised by the test's actions or by the close are recorded
    // instead of shown.
    windows.mainWindow->setPrompts(std::move(prompts));
    if (touch)
        touch(*windows.mainWindow);
    windows.mainWindow->close();
    // Every run checks this, so each test also requires that reading and writing the settings
    // raised no error.
    EXPECT_TRUE(seen->errors.isEmpty());
}

} // namespace

// An empty folder: the controls show the defaults, and the close writes every Setup key in a fixed
// order.
TEST(Settings, FirstStartWritesEveryDefault) {
    TempProgramDir dir;
    runProgram(dir, [](MainWindow& w) {
        EXPECT_EQ(w.parameterPanel()->potMinEdit->text(), "-100");
        EXPECT_EQ(w.parameterPanel()->capacitanceUnitBox->currentText(), "nF");
        EXPECT_EQ(w.parameterPanel()->dampingUnitBox->currentText(), "%");
        EXPECT_EQ(w.parameterPanel()->chargingCurrentBox->currentText(), "I = 1 uA");
        EXPECT_TRUE(w.measurement().dataSaved);
        EXPECT_FALSE(w.startMaximized());
    });
    // The whole section is compared as text, fixing each key's name, order and format; no window
    // geometry is written because this window was never put on a screen.
    EXPECT_EQ(sectionText(dir.readIni(), "Setup"),
              "[Setup]\nC min=0\nC max=100\nDiff min=-1\nDiff max=1\nC units=nF\nDamping=0\n"
              "Damping units=%\nP min=-100\nP max=1000\nSweep speed=100\nPotential step=1\n"
              "Cycles=1\nQuiet time=0\nGraph selection=0\nSelected cycle=1\nGraph "
              "type=0\nReference cycle=1\n"
              "Electrode system=2\nInitial directory=\nWindow maximized=0\nRange=0\n"
              "LPT port=0\nLPT3 address=$EC00\n");
    // An empty description writes no Info section at all.
    EXPECT_EQ(sectionText(dir.readIni(), "Info"), "");
}

// Each control holds what it accepts of a stored value, and the close writes the control's value,
// not the stored text.
TEST(Settings, OddValuesAreHeldByTheControlsAndWrittenBack) {
    TempProgramDir dir;
    // A section the program does not manage comes first and is read back unchanged below.
    dir.writeIni("[View data]\r\nTime=0\r\n"
                 "[Setup]\r\nElectrode system=7\r\nC units=NF\r\nWindow maximized=yes\r\n"
                 "Graph selection=5\r\nReference cycle=2\r\nGraph type=-7\r\nRange=9\r\n"
                 "Damping units=sec\r\nSelected cycle=12\r\nLPT3 address=$1EC00\r\n"
                 "Initial directory=/data/old runs\r\n"
                 "[Info]\r\nElectrolyte KCl=\r\nWorking electrode Au=\r\nRun 3=\r\n");
    runProgram(dir, [](MainWindow& w) {
        // A stored 7 is shown as 4.
        EXPECT_EQ(w.parameterPanel()->electrodeSystemEdit->value(), 4);
        // "NF" in the file gives "pF" in the box.
        EXPECT_EQ(w.parameterPanel()->capacitanceUnitBox->currentText(), "pF");
        // "yes" is not taken as maximized.
        EXPECT_FALSE(w.startMaximized());
        EXPECT_EQ(w.parameterPanel()->graphSelection->itemIndex(), 2);
        // Graph type=-7 leaves no item chosen, so -1 is written back.
        EXPECT_EQ(w.parameterPanel()->graphType->itemIndex(), -1);
        // Range=9 matches no entry; the box has no selection and writes Range=-1.
        EXPECT_EQ(w.parameterPanel()->chargingCurrentBox->currentIndex(), -1);
        // "sec" matches no unit, so the box is empty and the close writes an empty value.
        EXPECT_EQ(w.parameterPanel()->dampingUnitBox->currentIndex(), -1);
        // 12 is kept although Cycles is absent and defaults to 1.
        EXPECT_EQ(w.parameterPanel()->selectedCycle->value(), 12);
        // Each Info key becomes one description line, without its '=' and empty value.
        EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(),
                  "Electrolyte KCl\nWorking electrode Au\nRun 3");
    });
    const QByteArray ini = dir.readIni();
    const QByteArray setup = sectionText(ini, "Setup");
    // Only these lines are checked; the remaining keys may stand anywhere in the section.
    for (const char* line :
         {"Electrode system=4\n", "C units=pF\n", "Window maximized=0\n", "Graph selection=2\n",
          "Reference cycle=2\n", "Graph type=-1\n", "Range=-1\n", "Damping units=\n",
          "Selected cycle=12\n", "LPT3 address=$1EC00\n",
          "Initial directory=\n"}) // no file opened or saved this session
        EXPECT_TRUE(setup.contains(line)) << line << setup.toStdString();
    // Each description line is written back as a key with an empty value.
    EXPECT_EQ(sectionText(ini, "Info"),
              "[Info]\nElectrolyte KCl=\nWorking electrode Au=\nRun 3=\n");
    EXPECT_EQ(sectionText(ini, "View data"), "[View data]\nTime=0\n"); // never overwritten
    // The unmanaged section also keeps its place at the top of the file.
    EXPECT_TRUE(ini.startsWith("[View data]"));
}

TEST(Settings, TheDescriptionSurvivesARestartWhole) {
    QStringList many;
    // 20,000 distinct lines give a description far larger than the other cases.
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("Run %1: KCl 0.1 M, E = %2 mV").arg(i).arg(i % 700);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"awkward lines", "Cell 4\n\n  E = 0.2 V  \n;note\n[Data]\ncell 4"},
        {"Ctrl-Z and U+FEFF",
         QString(QChar(0xFEFF)) + "first\nbefore" + QChar(26) + "after\n" + QChar(0xFEFF)},
        {"a 3,000-character awkward line", " =[" + QString(3000, u'w') + " \nnext"},
        {"20,000 lines", many.join(u'\n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so one case's file never feeds the next.
        TempProgramDir dir;
        runProgram(dir,
                   [&](MainWindow& w) { w.graphPanel()->descriptionEdit->setPlainText(c.text); });
        // Two restarts: the second shows that the first close wrote it back whole.
        for (int start = 0; start < 2; ++start)
            runProgram(dir, [&](MainWindow& w) {
                const QString got = w.graphPanel()->descriptionEdit->toPlainText();
                // Compared with == so a failure prints two sizes instead of the whole 20,000-line
                // text.
                EXPECT_TRUE(got == c.text) << "start " << start << ": " << got.size() << " of "
                                           << c.text.size() << " characters back";
            });
    }
}

// The experiment's facts come back at the next start as typed, from a
// section of their own that lists only the facts given.
TEST(Settings, TheExperimentFactsSurviveARestart) {
    ExperimentFacts facts;
    // Leading and trailing spaces, an inner '=', a comma as decimal mark, a leading '[' and a
    // non-ASCII sign, each to come back exactly.
    facts.sample = " n-Si = wafer 3 ";
    facts.electrodeAreaCm2 = "0,5";
    facts.referenceElectrode = "[Ag] pseudo";
    facts.temperatureC = "25 °C";
    TempProgramDir dir;
    runProgram(dir, [&](MainWindow& w) {
        // A fresh start has no facts.
        EXPECT_TRUE(w.experimentFacts().isEmpty());
        w.setExperimentFacts(facts);
    });
    // Values keep their spaces, and the degree sign is written as its two UTF-8 bytes.
    EXPECT_EQ(sectionText(dir.readIni(), "Experiment"),
              "[Experiment]\nSample= n-Si = wafer 3 \nElectrode area (cm2)=0,5\n"
              "Reference electrode=[Ag] pseudo\nTemperature (C)=25 \xc2\xb0"
              "C\n");
    runProgram(dir, [&](MainWindow& w) {
        EXPECT_EQ(w.experimentFacts(), facts);
        ExperimentFacts fewer = facts;
        fewer.sample.clear();
        w.setExperimentFacts(fewer);
    });
    // A cleared fact removes its key instead of writing it empty.
    EXPECT_FALSE(sectionText(dir.readIni(), "Experiment").contains("Sample"));
}

// The analysis window's settings come back at the next start; every one is
// written, the defaults too.
TEST(Settings, TheAnalysisSettingsSurviveARestart) {
    TempProgramDir dir;
    AnalysisSettings changed;
    changed.halfWidth = 7;
    changed.prominencePercent = 2.5;
    changed.automaticWindow = false;
    changed.windowFrom = -0.2;
    changed.windowTo = 0.35;
    changed.raw = true;
    runProgram(
        dir, [&](MainWindow& w) { EXPECT_EQ(w.analysisWindow()->settings(), AnalysisSettings{}); });
    // Defaults are written too; the automatic window is written as the word "Automatic".
    EXPECT_EQ(sectionText(dir.readIni(), "Analysis"),
              "[Analysis]\nHalf width (steps)=5\nPeak prominence (%)=5\n"
              "Mott-Schottky window (mV)=Automatic\nPoints=smoothed\n");
    runProgram(dir, [&](MainWindow& w) { w.analysisWindow()->setSettings(changed); });
    // The window of -0.2 to 0.35 is written in millivolts as "-200;350", and 2.5 without trailing
    // zeros.
    EXPECT_EQ(sectionText(dir.readIni(), "Analysis"),
              "[Analysis]\nHalf width (steps)=7\nPeak prominence (%)=2.5\n"
              "Mott-Schottky window (mV)=-200;350\nPoints=raw\n");
    // Equality must hold after the conversion to millivolts and back.
    runProgram(dir, [&](MainWindow& w) { EXPECT_EQ(w.analysisWindow()->settings(), changed); });
}

TEST(Settings, AByteOrderMarkHidesNoSection) {
    TempProgramDir dir;
    // The UTF-8 byte order mark stands directly before the first header.
    dir.writeIni("\xEF\xBB\xBF[Setup]\r\nP min=-50\r\n[Info]\r\nCell 4=\r\n");
    runProgram(dir, [](MainWindow& w) {
        EXPECT_EQ(w.parameterPanel()->potMinEdit->text(), "-50");
        EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(), "Cell 4");
    });
    const QByteArray ini = dir.readIni();
    // The file is written back without the mark, with the header first and CRLF endings.
    EXPECT_TRUE(ini.startsWith("[Setup]\r\nP min=-50\r\n")) << ini.left(40).toStdString();
    // A single Setup section shows that the header after the mark was recognised rather than a
    // second one appended.
    EXPECT_EQ(ini.count("[Setup]"), 1);
}

TEST(Settings, ASecondInfoSectionBringsNoStaleLinesBack) {
    TempProgramDir dir;
    // Two Info sections, "fresh" first and "stale" after Setup.
    dir.writeIni("[Info]\r\nfresh=\r\n\r\n[Setup]\r\nP min=-50\r\n\r\n[Info]\r\nstale=\r\n");
    runProgram(dir, [](MainWindow& w) {
        // Only the first Info section becomes the description.
        EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(), "fresh");
        w.graphPanel()->descriptionEdit->clear();
    });
    runProgram(dir, [](MainWindow& w) {
        // After a clear, the later section's line does not come back.
        EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(), "");
        w.graphPanel()->descriptionEdit->setPlainText("new");
    });
    runProgram(dir, [](MainWindow& w) {
        EXPECT_EQ(w.graphPanel()->descriptionEdit->toPlainText(), "new");
    });
    // The repeated section is gone from the file.
    EXPECT_EQ(dir.readIni().count("[Info]"), 1);
}

TEST(Settings, AWritableFileInAFolderTheOperatorMayNotWriteKeepsTheSettings) {
    TempProgramDir dir;
    dir.writeIni("[Setup]\r\nP min=-50\r\n");
    // Writable for whoever runs the program, also for the stand-in of the superuser.
    QFile::setPermissions(dir.iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ReadGroup |
                                             QFile::WriteGroup);
    {
        FolderWithoutWriteRight readOnly(dir.path());
        runProgram(dir, [](MainWindow& w) {
            EXPECT_EQ(w.parameterPanel()->potMinEdit->text(), "-50");
            w.parameterPanel()->potMinEdit->setText("-60");
            w.graphPanel()->descriptionEdit->setPlainText("kept");
        });
    }
    const QByteArray ini = dir.readIni();
    // The new value reached the file, which keeps its CRLF endings and its first section.
    EXPECT_TRUE(ini.startsWith("[Setup]\r\nP min=-60\r\n")) << ini.left(40).toStdString();
    EXPECT_TRUE(ini.contains("\r\nLPT3 address=$EC00\r\n")); // the device dialog's keys too
    EXPECT_TRUE(ini.contains("[Info]\r\nkept=\r\n"));
    // Nothing beside the settings file: no temporary file left and none created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"morvane.ini"});
}

// One failed write, one message, with the system's reason; the rest of the
// end (the device dialog's port keys) writes nothing more.
TEST(Settings, AFileThatCannotBeWrittenStaysWholeAndTheCloseSaysSoOnce) {
    TempProgramDir dir;
    dir.writeIni("[Setup]\r\nP min=-50\r\n");
    // Outlives the windows so the messages can be checked after they are destroyed;
    // ForwardingPrompts passes each message into it.
    RecordingPrompts seen;
    {
        AppWindows windows(dir.path());
        windows.mainWindow->setPrompts(std::make_unique<ForwardingPrompts>(seen));
        // The disk has no room for the whole settings.
        FileSizeLimit full(64);
        // Without a working limit the test stops here instead of failing on the checks below.
        ASSERT_TRUE(full.set());
        // `full` is destroyed before `windows`, as locals end in reverse order, so destroying the
        // windows runs without the limit; the checks show it wrote nothing and raised no second
        // message.
        windows.mainWindow->close();
    }
    // Exactly one message: the path, a newline, then the system's text for EFBIG, the error the
    // size limit causes.
    EXPECT_EQ(seen.errors,
              QStringList{"Unable to write to " + dir.iniPath() + "\n" + qt_error_string(EFBIG)});
    // The old 21 bytes remain byte for byte.
    EXPECT_EQ(dir.readIni(), "[Setup]\r\nP min=-50\r\n");
}

// A settings file that cannot be read (a pipe, a device that never ends,
// one far too large) is refused at once: the program starts with the
// defaults, says why, and its end leaves the file as it is.
struct Unreadable {
    const char* name;
    // Creates the unreadable thing at the path and returns false on failure, which fails the case.
    bool (*make)(const QString& path);
    // Part of the expected read error.
    const char* reason;
    // Such cases are skipped unless the process runs with user id 0.
    bool needsSuperuser;
};

class UnreadableSettings : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSettings, StartWithTheDefaultsAndLeaveTheFileAlone) {
    const Unreadable c = GetParam();
    if (c.needsSuperuser && geteuid() != 0)
        GTEST_SKIP() << "making a device needs the superuser";
    TempProgramDir dir;
    // Passed to AppWindows as the settings file, so the folder's default settings file plays no
    // part.
    const QString path = dir.filePath("bench.ini");
    ASSERT_TRUE(c.make(path));
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    // Taken before start so the close can be shown to have changed nothing.
    ASSERT_EQ(::stat(name.constData(), &before), 0);

    RecordingPrompts seen;
    {
        AppWindows windows(dir.path(), path);
        MainWindow& w = *windows.mainWindow;
        w.setPrompts(std::make_unique<ForwardingPrompts>(seen));
        // The read error is held from construction on, before any prompt could show it.
        EXPECT_TRUE(w.settingsReadError().startsWith("Cannot open " + path + "\n"))
            << w.settingsReadError().toStdString();
        EXPECT_TRUE(w.settingsReadError().contains(QString::fromUtf8(c.reason)))
            << w.settingsReadError().toStdString();
        EXPECT_EQ(w.parameterPanel()->potMinEdit->text(), "-100");
        // A changed value gives the close something it would write.
        w.parameterPanel()->potMinEdit->setText("-60");
        w.close();
    }
    // The close raises no further message; the read error alone reports the problem.
    EXPECT_TRUE(seen.errors.isEmpty()) << seen.errors.join('\n').toStdString();
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    // Same inode: not replaced by a new file; same time and size: not written.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSettings,
    testing::Values(Unreadable{"Pipe",
                               [](const QString& p) {
                                   return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0;
                               },
                               "bench.ini is not a regular file", false},
                    Unreadable{"EndlessDevice",
                               [](const QString& p) {
                                   // A character device, made only as the superuser.
                                   return ::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666,
                                                  makedev(1, 5)) == 0; // as /dev/zero
                               },
                               "bench.ini is not a regular file", true},
                    Unreadable{"FarTooLarge",
                               [](const QString& p) {
                                   QFile f(p);
                                   // 9 is the length of "[Setup]\r\n"; the resize then makes the
                                   // file one byte larger than ProfileDocument::kMaxFileBytes,
                                   // which the expected reason gives as 16777216.
                                   return f.open(QIODevice::WriteOnly) &&
                                          f.write("[Setup]\r\n") == 9 &&
                                          f.resize(ProfileDocument::kMaxFileBytes + 1);
                               },
                               "more than 16777216 bytes", false}),
    [](const auto& info) { return std::string(info.param.name); });
