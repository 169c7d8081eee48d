/*
 * Drives ComparisonCommands with recorded prompts and a temporary folder, its callbacks counting
 * change notices and offering the folder as the starting directory. The tests check that a chosen
 * measurement file is added under its file name with its data intact. A cancelled choice and
 * unreadable paths add nothing and report one error naming the path. The limit on comparisons is
 * enforced before any open dialog appears.
 */
#include "files/comparison_commands.h"

#include "files/file_test_support.h"

#include "support/measurement_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <gtest/gtest.h>

namespace {

const SweepTexts kSweep{
    .potMin = "0", .potMax = "500", .sweepSpeed = "100", .step = "10", .cycles = "2", .unit = "nF"};

struct Comparing : testing::Test {
    TempProgramDir dir;
    RecordingPrompts prompts;
    // Counts calls of the changed callback; in these tests each successful add and each
    // removeComparisons call raises it by one.
    int changes = 0;
    ComparisonCommands commands{{
        .prompts = [this]() -> UserPrompts& { return prompts; },
        .loadBase = [] { return controlsShowing(kSweep); },
        .caption = [] { return QStringLiteral("Morvane"); },
        .initialDirectory = [this] { return dir.path(); },
        .changed = [this] { ++changes; },
    }};

    // A measurement file of two finished cycles, 30 .. 50 nF.
    QString measurementFile(const QString& name) {
        const QString path = dir.filePath(name);
        // Two finished cycles; the test builds the same run again to compare the loaded data
        // against.
        const MeasurementState m = finishedRun(2, 0.5, 0.01);
        EXPECT_TRUE(
            writeFileBytes(path, measurementFileBytes(savedSetupTexts(kSweep), {}, m, 1e-9, 2)));
        return path;
    }
};

} // namespace

TEST_F(Comparing, AddsTheFileAsOpenReadsItByItsName) {
    const QString path = measurementFile("yesterday.cyc");
    // One queued answer for the open dialog; with none left, the second compareWithFile is treated
    // as cancelled.
    prompts.openChoices.push_back({path, 0});
    commands.compareWithFile();
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_EQ(prompts.openRequests[0].directory, dir.path());
    ASSERT_EQ(commands.comparisons().size(), 1);
    const ComparisonCurve& c = commands.comparisons().curves()->front();
    EXPECT_EQ(c.name, "yesterday.cyc");
    const MeasurementState m = finishedRun(2, 0.5, 0.01);
    EXPECT_EQ(c.measurement.pointsPerCycle, m.pointsPerCycle);
    EXPECT_NEAR(c.measurement.capacitanceTable[2][7], m.capacitanceTable[2][7], 1e-12);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // Cancelled: nothing.
    commands.compareWithFile();
    EXPECT_EQ(commands.comparisons().size(), 1);
    commands.removeComparisons();
    EXPECT_TRUE(commands.comparisons().empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(Comparing, AFileThatCannotBeReadGivesOpensMessageAndAddsNothing) {
    const QString notMeasurement = dir.filePath("notes.txt");
    ASSERT_TRUE(writeFileBytes(notMeasurement, "shopping list\r\n"));
    struct Case {
        QString path;
        QString start;
    };
    for (const Case& c :
         {Case{dir.filePath("missing.cyc"), "Cannot open "},
          Case{notMeasurement, "Cannot open " + notMeasurement + "\n"}, Case{dir.path(), ""}}) {
        prompts.errors.clear();
        EXPECT_FALSE(commands.compareFile(c.path));
        ASSERT_EQ(prompts.errors.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(prompts.errors[0].startsWith(c.start)) << prompts.errors[0].toStdString();
        EXPECT_TRUE(prompts.errors[0].contains(c.path)) << prompts.errors[0].toStdString();
    }
    EXPECT_TRUE(commands.comparisons().empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(Comparing, TheNinthIsRefusedBeforeAnyFileIsChosen) {
    const QString path = measurementFile("run.cyc");
    // Fills the list to kMaxComparisons through compareFile directly, with no dialog.
    for (int i = 0; i < kMaxComparisons; ++i)
        ASSERT_TRUE(commands.compareFile(path));
    prompts.openChoices.push_back({path, 0});
    commands.compareWithFile();
    // The full list is refused before any dialog is asked for, so no open request is recorded.
    EXPECT_TRUE(prompts.openRequests.empty());
    EXPECT_EQ(prompts.errors,
              QStringList{"At most 8 measurements can be compared at once. Remove comparisons "
                          "to compare others."});
    EXPECT_FALSE(commands.compareFile(path));
    EXPECT_EQ(commands.comparisons().size(), kMaxComparisons);
    EXPECT_EQ(changes, kMaxComparisons);
}
