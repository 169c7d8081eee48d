#include "app/batch_export.h"
#include "core/atomic_file.h"
#include "support/measurement_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ChildRun {
    int exitCode = -1;
    QByteArray out;
    QStringList errLines;
};

// The program as a user starts it from a terminal without any display.
ChildRun morvane(const QStringList& arguments, const QString& folder) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(folder);
    child.start(QStringLiteral(MORVANE_PROGRAM), arguments);
    EXPECT_TRUE(child.waitForFinished(60000));
    ChildRun run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.out = child.readAllStandardOutput();
    run.errLines =
        QString::fromLocal8Bit(child.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

QByteArray measurementFile(int cycles) {
    SweepTexts sweep{"0", "200", "100", "100", QString::number(cycles)};
    const MeasurementState m = finishedRun(cycles, 0.2, 0.1);
    return measurementFileBytes(savedSetupTexts(sweep), {"Gold, polished"}, m, 1e-9, 2);
}

class BatchExport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("runs"));
        ASSERT_TRUE(replaceFile(runs("a.cyc"), measurementFile(2)));
        ASSERT_TRUE(replaceFile(runs("b.cyc"), measurementFile(3)));
        ASSERT_TRUE(replaceFile(runs("notes.cyc"), "shopping list\n"));
    }
    QString runs(const QString& name) const { return dir.filePath("runs/" + name); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QTemporaryDir dir;
};

TEST_F(BatchExport, FolderGivesAnOutputForEachMeasurementAndAReasonForTheRest) {
    const ChildRun run = morvane({"--export", "csv", "runs"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errLines,
              (QStringList{"runs/a.cyc -> runs/a.csv", "runs/b.cyc -> runs/b.csv",
                           "runs/notes.cyc: Cannot open " + runs("notes.cyc") +
                               ": This is not a measurement file: it holds none of the setup "
                               "lines and no \"[Data]\" line."}));
    EXPECT_EQ(QDir(dir.filePath("runs")).entryList(QDir::Files).size(), 5);
    QString error;
    EXPECT_EQ(read(runs("b.csv")),
              exportMeasurementFile(runs("b.cyc"), "csv", "Morvane " MORVANE_VERSION, &error));
    EXPECT_TRUE(read(runs("a.csv")).startsWith("cycle,branch,point,t / s,E / V,C / F\r\n"));
}

TEST_F(BatchExport, ReplacesAnExistingOutputOnlyWithForce) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    ASSERT_TRUE(replaceFile(dir.filePath("out/a.json"), "mine"));
    const QStringList arguments = {"--export", "json",       "--output",
                                   "out",      "runs/a.cyc", "runs/b.cyc"};
    ChildRun run = morvane(arguments, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errLines, (QStringList{"runs/a.cyc: out/a.json exists and is left as it is "
                                         "(--force replaces it)",
                                         "runs/b.cyc -> out/b.json"}));
    EXPECT_EQ(read(dir.filePath("out/a.json")), "mine");

    run = morvane(QStringList{"--force"} + arguments, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errLines, (QStringList{"runs/a.cyc -> out/a.json", "runs/b.cyc -> out/b.json"}));
    EXPECT_TRUE(read(dir.filePath("out/a.json")).contains("\"format\": \"morvane-measurement\""));
}

TEST_F(BatchExport, DashWritesToStandardOutputAndMistakesEndWithTwo) {
    ChildRun run = morvane({"--export", "txt", "--output", "-", "runs/a.cyc"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Morvane\r\nGold, polished\r\n")) << run.out.constData();
    EXPECT_EQ(run.errLines, QStringList{"runs/a.cyc -> -"});
    EXPECT_FALSE(QFile::exists(runs("a.txt")));

    for (const QStringList& mistake :
         {QStringList{"--export", "png", "runs/a.cyc"},
          QStringList{"--export", "csv", "--output", "-", "runs"}, QStringList{"--export", "csv"},
          QStringList{"--force", "runs/a.cyc"}}) {
        run = morvane(mistake, dir.path());
        EXPECT_EQ(run.exitCode, 2) << mistake.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
