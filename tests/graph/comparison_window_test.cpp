/*
 * Checks that comparing with another measurement file draws it in the first comparison colour and
 * leaves the open measurement alone: its saved flag, window title, file name, data and saved
 * bytes. An unreadable file only reports an error, and removing comparisons clears both the list
 * and the drawing. RecordingPrompts answers the file dialogs from queued choices and collects
 * error messages. The helpers write sample files, read a file's bytes and count pixels of a
 * colour.
 */
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "files/comparison_commands.h"
#include "files/document_commands.h"
#include "graph/plot_widgets.h"
#include "support/measurement_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // An unopenable file yields placeholder bytes, so a byte comparison fails instead of the test
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A measurement file of two finished cycles from 0 to 500 mV, `shift` nF
// above 30 .. 50 nF.
void writeMeasurement(const QString& path, double shift) {
    MeasurementState m = finishedRun(2, 0.5, 0.01);
    // Adding `shift` nF to every cell puts the 30 nF file's curve above today's, so it is not
    // hidden under the measurement curve.
    for (auto& row : m.capacitanceTable)
        for (double& v : row)
            v += shift * 1e-9;
    const SweepTexts sweep{.potMin = "0",
                           .potMax = "500",
                           .sweepSpeed = "100",
                           .step = "10",
                           .cycles = "2",
                           .unit = "nF"};
    QFile f(path);
    // An ASSERT in a void helper only returns from the helper, and the test then goes on without
    // the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(measurementFileBytes(savedSetupTexts(sweep), {"Gold"}, m, 1e-9, 2));
}

int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour.rgb();
    return n;
}

} // namespace

TEST(ComparisonWindow, AComparisonIsDrawnAndRemovedAndNeverTouchesTheMeasurement) {
    TempProgramDir dir;
    AppWindows windows(dir.path());
    MainWindow& w = *windows.mainWindow;
    auto owned = std::make_unique<RecordingPrompts>();
    RecordingPrompts& prompts = *owned;
    w.setPrompts(std::move(owned));
    const MainWindowActions& a = *w.windowActions();

    // Listed in the File menu; nothing to remove yet.
    const QMenu* file = w.menuBar()->findChild<QMenu*>("File1");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(a.compareAction));
    EXPECT_TRUE(file->actions().contains(a.removeComparisonsAction));
    EXPECT_EQ(a.compareAction->text(), "Compare &with file...");
    EXPECT_EQ(a.removeComparisonsAction->text(), "Remove co&mparisons");
    EXPECT_FALSE(a.removeComparisonsAction->isEnabled());

    writeMeasurement(dir.filePath("today.cyc"), 0);
    writeMeasurement(dir.filePath("yesterday.cyc"), 30);
    ASSERT_TRUE(w.documents().openFile(dir.filePath("today.cyc")));
    prompts.saveChoices = {FileChoice{dir.filePath("before.cyc"), DocumentCommands::kDataFilter}};
    // Saving first gives the document a file name and a saved state, and makes before.cyc the
    // reference bytes for the later save.
    ASSERT_TRUE(w.documents().saveAs());
    const MeasurementState before = w.measurement();
    const QString title = w.windowTitle();
    const QColor colour = comparisonColour(0);
    w.drawScheduledGraph();
    // No comparison-coloured pixel yet, so the later count over 200 can only come from the
    // comparison.
    EXPECT_EQ(pixelsOf(w.graphPanel()->plotArea->canvas().image(), colour), 0);

    prompts.openChoices = {FileChoice{dir.filePath("yesterday.cyc"), 0}};
    // The queued open choice answers the file dialog, which loads yesterday.cyc as the comparison.
    a.compareAction->trigger();
    ASSERT_EQ(w.comparisons().comparisons().size(), 1);
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_GT(pixelsOf(w.graphPanel()->plotArea->canvas().image(), colour), 200);
    EXPECT_TRUE(a.removeComparisonsAction->isEnabled());
    // The measurement, its file and its flags as they were.
    EXPECT_TRUE(w.measurement().dataSaved);
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.documentFileName(), dir.filePath("before.cyc"));
    EXPECT_EQ(w.measurement().capacitanceTable, before.capacitanceTable);
    EXPECT_EQ(w.measurement().cycleIndex, before.cycleIndex);
    // Saved, the file holds the measurement alone.
    prompts.saveChoices = {FileChoice{dir.filePath("after.cyc"), DocumentCommands::kDataFilter}};
    ASSERT_TRUE(w.documents().saveAs());
    // Identical bytes show the comparison curve is never written into the saved measurement.
    EXPECT_EQ(bytesOf(dir.filePath("after.cyc")), bytesOf(dir.filePath("before.cyc")));

    // A file that cannot be read adds nothing.
    prompts.openChoices = {FileChoice{dir.filePath("missing.cyc"), 0}};
    // missing.cyc was never written, so opening it fails with one error and the comparison count
    // stays at 1.
    a.compareAction->trigger();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("Cannot open " + dir.filePath("missing.cyc")));
    EXPECT_EQ(w.comparisons().comparisons().size(), 1);

    a.removeComparisonsAction->trigger();
    EXPECT_TRUE(w.comparisons().comparisons().empty());
    EXPECT_FALSE(a.removeComparisonsAction->isEnabled());
    EXPECT_EQ(pixelsOf(w.graphPanel()->plotArea->canvas().image(), colour), 0);
    EXPECT_TRUE(w.measurement().dataSaved);
    EXPECT_FALSE(w.isWindowModified());
}
