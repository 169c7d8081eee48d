/*
 * Runs the built program as a child process with no display and checks its batch export from the
 * command line. Each measurement file named on the command line, or found in a named folder,
 * becomes an output beside it or in --output, with one "input -> output" line on standard error. A
 * file that fails earns a reason and exit code 1, and mistaken arguments end with code 2 and
 * nothing on standard output. The fixture writes two measurement files and one plain text file
 * into a temporary "runs" folder for each test. Picture exports are also checked in process
 * through exportLook and exportMeasurementFile against the settings' colours.
 */
#include "app/batch_export.h"
#include "core/atomic_file.h"
#include "core/profile_file.h"
#include "graph/cycle_colours.h"
#include "graph/graph_export.h"
#include "support/measurement_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// exitCode stays -1 for a child that did not exit normally; errLines holds standard error split
// into non-empty lines, so a trailing newline adds no empty entry.
struct ChildRun {
    int exitCode = -1;
    QByteArray out;
    QStringList errLines;
};

// The program as a user starts it from a terminal without any display.
ChildRun morvane(const QStringList& arguments, const QString& folder) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each display variable and any forced Qt platform is removed, so the child sees none of the
    // test's own display setup.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    // Relative arguments such as "runs" resolve against the fixture's temporary folder, and the
    // expected error lines echo them in that relative form.
    child.setWorkingDirectory(folder);
    child.start(QStringLiteral(MORVANE_PROGRAM), arguments);
    // A timeout after 60 seconds is reported as a failure, but whatever output exists is still
    // collected and returned.
    EXPECT_TRUE(child.waitForFinished(60000));
    ChildRun run;
    // exitCode() is only meaningful after a normal exit, so a crash maps to -1, which no test
    // expects.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.out = child.readAllStandardOutput();
    run.errLines =
        QString::fromLocal8Bit(child.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

QByteArray measurementFile(int cycles) {
    // The last sweep text is the cycle count, and finishedRun gets the same count, so the saved
    // setup and the saved data agree on the number of cycles.
    SweepTexts sweep{"0", "200", "100", "100", QString::number(cycles)};
    const MeasurementState m = finishedRun(cycles, 0.2, 0.1);
    return measurementFileBytes(savedSetupTexts(sweep), {"Gold, polished"}, m, 1e-9, 2);
}

class BatchExport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("runs"));
        // a.cyc holds 2 cycles and b.cyc 3, while notes.cyc carries the measurement extension over
        // plain text, so every folder export meets one file that must be refused.
        ASSERT_TRUE(replaceFile(runs("a.cyc"), measurementFile(2)));
        ASSERT_TRUE(replaceFile(runs("b.cyc"), measurementFile(3)));
        ASSERT_TRUE(replaceFile(runs("notes.cyc"), "shopping list\n"));
    }
    QString runs(const QString& name) const { return dir.filePath("runs/" + name); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A missing file reads as "(none)", so a comparison against expected content fails with a
        // visible value instead of matching an empty output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(BatchExport, FolderGivesAnOutputForEachMeasurementAndAReasonForTheRest) {
    const ChildRun run = morvane({"--export", "csv", "runs"}, dir.path());
    // Code 1 because notes.cyc failed while the two other files were exported.
    EXPECT_EQ(run.exitCode, 1);
    // The expectation fixes the order a, b, notes, and puts the full path of notes.cyc inside the
    // reason while the prefix keeps the relative name.
    EXPECT_EQ(run.errLines,
              (QStringList{"runs/a.cyc -> runs/a.csv", "runs/b.cyc -> runs/b.csv",
                           "runs/notes.cyc: Cannot open " + runs("notes.cyc") +
                               ": This is not a measurement file: it holds none of the setup "
                               "lines and no \"[Data]\" line."}));
    // Five files: the three inputs plus a.csv and b.csv, so nothing is written for the refused
    // notes.cyc.
    EXPECT_EQ(QDir(dir.filePath("runs")).entryList(QDir::Files).size(), 5);
    QString error;
    // The child's output must equal, byte for byte, what exportMeasurementFile produces in process
    // with the program name and version as creator text.
    EXPECT_EQ(read(runs("b.csv")),
              exportMeasurementFile(runs("b.cyc"), "csv", "Morvane " MORVANE_VERSION, &error));
    // The CSV header row ends in CRLF, and its columns carry their units after " / ".
    EXPECT_TRUE(read(runs("a.csv")).startsWith("cycle,branch,point,t / s,E / V,C / F\r\n"));
}

TEST_F(BatchExport, ReplacesAnExistingOutputOnlyWithForce) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    ASSERT_TRUE(replaceFile(dir.filePath("out/a.json"), "mine"));
    const QStringList arguments = {"--export", "json",       "--output",
                                   "out",      "runs/a.cyc", "runs/b.cyc"};
    ChildRun run = morvane(arguments, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The existing a.json is reported and skipped while b.json is still written, which makes the
    // exit code 1.
    EXPECT_EQ(run.errLines, (QStringList{"runs/a.cyc: out/a.json exists and is left as it is "
                                         "(--force replaces it)",
                                         "runs/b.cyc -> out/b.json"}));
    EXPECT_EQ(read(dir.filePath("out/a.json")), "mine");

    // The same arguments with --force in front: both outputs are written and the exit code is 0.
    run = morvane(QStringList{"--force"} + arguments, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errLines, (QStringList{"runs/a.cyc -> out/a.json", "runs/b.cyc -> out/b.json"}));
    // The replaced file now holds the JSON export, identified by its "format" value.
    EXPECT_TRUE(read(dir.filePath("out/a.json")).contains("\"format\": \"morvane-measurement\""));
}

TEST_F(BatchExport, DashWritesToStandardOutputAndMistakesEndWithTwo) {
    // "-" as output sends the export to standard output, while the status line still goes to
    // standard error and names "-".
    ChildRun run = morvane({"--export", "txt", "--output", "-", "runs/a.cyc"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Morvane\r\nGold, polished\r\n")) << run.out.constData();
    EXPECT_EQ(run.errLines, QStringList{"runs/a.cyc -> -"});
    // No file may appear beside the input when the output is "-".
    EXPECT_FALSE(QFile::exists(runs("a.txt")));

    // The five refused lists are gif as format, png to "-", a folder to "-", --export with no
    // input, and --force with no --export; each must end with code 2 and print nothing on standard
    // output.
    for (const QStringList& mistake :
         {QStringList{"--export", "gif", "runs/a.cyc"},
          QStringList{"--export", "png", "--output", "-", "runs/a.cyc"},
          QStringList{"--export", "csv", "--output", "-", "runs"}, QStringList{"--export", "csv"},
          QStringList{"--force", "runs/a.cyc"}}) {
        run = morvane(mistake, dir.path());
        EXPECT_EQ(run.exitCode, 2) << mistake.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// The text of a PDF file as pdftotext reads it; none without the tool.
std::optional<QString> pdfText(const QString& path) {
    // When pdftotext is not on the search path the result is empty, so the caller skips the text
    // check rather than failing.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    // The "-" argument makes pdftotext write the text to its standard output.
    p.start(tool, {path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// With "A colour for each cycle" in the settings the pictures are drawn as
// the window exports them: each cycle in its colour, with the legend.
TEST_F(BatchExport, PicturesTakeTheSettingsColourForEachCycleAndTheLegend) {
    // An empty profile gives the default look, with one colour for every cycle.
    const ExportLook plain = exportLook(ProfileDocument::fromBytes(""));
    EXPECT_FALSE(plain.colourPerCycle);
    const ExportLook look = exportLook(
        ProfileDocument::fromBytes("[Graph setup]\r\nCycle colors=1\r\nCycle palette=1\r\n"));
    ASSERT_TRUE(look.colourPerCycle);
    EXPECT_EQ(look.cyclePalette, CyclePalette::ColourBlindSafe);

    QString error;
    for (const ExportLook* l : {&plain, &look}) {
        SCOPED_TRACE(l->colourPerCycle ? "per cycle" : "one colour");
        // b.cyc has 3 cycles, so per-cycle mode must show three legend entries and three cycle
        // colours.
        const auto svg = exportMeasurementFile(runs("b.cyc"), "svg", "Morvane", &error, *l);
        ASSERT_TRUE(svg) << error.toStdString();
        // The legend entries appear in the SVG exactly when per-cycle colours are on.
        for (const char* entry : {"Cycle 1", "Cycle 2", "Cycle 3"})
            EXPECT_EQ(svg->contains(entry), l->colourPerCycle) << entry;

        const auto png = exportMeasurementFile(runs("b.cyc"), "png", "Morvane", &error, *l);
        ASSERT_TRUE(png) << error.toStdString();
        const QImage image = QImage::fromData(*png, "PNG");
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) & 0xffffff);
        for (int cycle = 1; cycle <= 3; ++cycle)
            EXPECT_EQ(colours.contains(cycleColour(look.cyclePalette, cycle, 3).rgb() & 0xffffff),
                      l->colourPerCycle)
                << "cycle " << cycle;
        EXPECT_EQ(colours.contains(QColor(Qt::blue).rgb() & 0xffffff), !l->colourPerCycle);
    }
}

TEST_F(BatchExport, PicturesAreDrawnWithoutADisplayInTheSettingsColours) {
    // A settings file of a bench with its own colours and page setup.
    ASSERT_TRUE(replaceFile(dir.filePath("lab.ini"), "[Graph setup]\r\nBkg color=65535\r\n"
                                                     "C line color=255\r\n"
                                                     "[Page setup]\r\nOrientation=1\r\n"));
    // Each case names an export format and a check that gets the output bytes and the output's
    // absolute path.
    struct Case {
        const char* format;
        std::function<void(const QByteArray&, const QString& path)> check;
    };
    const Case cases[] = {
        {"png",
         [](const QByteArray& bytes, const QString&) {
             const QImage image = QImage::fromData(bytes, "PNG");
             ASSERT_FALSE(image.isNull());
             // The picture's size comes from defaultPictureSize applied to a fixed size, not from
             // any window.
             EXPECT_EQ(image.size(), defaultPictureSize(QSize(569, 479)));
             // The plot's background (yellow) and curve (red) of the settings.
             bool yellow = false;
             bool red = false;
             // Sampling every second row and column reads a quarter of the pixels; the check
             // relies on both settings colours still being hit.
             for (int y = 0; y < image.height(); y += 2)
                 for (int x = 0; x < image.width(); x += 2) {
                     const QRgb c = image.pixel(x, y) & 0xffffff;
                     yellow |= c == 0xffff00;
                     red |= c == 0xff0000;
                 }
             EXPECT_TRUE(yellow);
             EXPECT_TRUE(red);
         }},
        {"svg",
         [](const QByteArray& bytes, const QString&) {
             QXmlStreamReader svg(bytes);
             QString root;
             // Reading to the end lets a malformed document set hasError, while root keeps only
             // the name of the first start element.
             while (!svg.atEnd())
                 if (svg.readNext() == QXmlStreamReader::StartElement && root.isEmpty())
                     root = svg.name().toString();
             EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
             EXPECT_EQ(root, "svg");
             EXPECT_TRUE(bytes.contains("Gold, polished"));
         }},
        {"pdf",
         [](const QByteArray& bytes, const QString& path) {
             EXPECT_TRUE(bytes.startsWith("%PDF-"));
             // Counting "/Type /Page" followed by a newline, a carriage return or a space skips
             // "/Type /Pages", so the file must hold exactly one page object.
             EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                           bytes.count("/Type /Page "),
                       1);
             // The settings' landscape A4 page: 842 x 595 points.
             EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842") ||
                         bytes.contains("/MediaBox [0 0 841"))
                 << bytes.left(2000).constData();
             // With pdftotext available, the page's text must name the exported file a.cyc.
             if (const auto text = pdfText(path)) {
                 EXPECT_TRUE(text->contains("a.cyc")) << text->toStdString();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Each format runs as its own child over the whole runs folder, with lab.ini resolved
        // relative to the temporary folder.
        const ChildRun run =
            morvane({"--export", c.format, "--settings", "lab.ini", "runs"}, dir.path());
        EXPECT_EQ(run.exitCode, 1); // notes.cyc
        const QString out = QStringLiteral("runs/a.") + c.format;
        // The toolkit may add its own notes about the session (no runtime folder).
        EXPECT_TRUE(run.errLines.contains("runs/a.cyc -> " + out))
            << run.errLines.join('\n').toStdString();
        // The path is passed as well, because pdfText needs a file on disk rather than bytes.
        c.check(read(dir.filePath(out)), dir.filePath(out));
    }
}

} // namespace
