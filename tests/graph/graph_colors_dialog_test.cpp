/*
 * Tests the graph colour dialog: its default colours from empty settings, reading and writing the
 * three colour integers under [Graph setup], the presets and cancel handling of its pickers, and
 * the per-cycle colour option with its palette. The dialog's pickColor hook is replaced by a
 * ScriptedPicker, which records each colour a picker opens on and returns scripted answers, with
 * an invalid answer standing for cancel.
 */
#include "core/profile_file.h"
#include "graph/graph_colors_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A picker that answers from a script and keeps the colours it was preset to.
struct ScriptedPicker {
    // Holds one entry per picker call, in call order: the colour that picker was opened on.
    std::vector<QColor> presets;
    std::vector<QColor> answers; // invalid: cancelled
    QColor operator()(const QColor& initial) {
        presets.push_back(initial);
        // The nth call takes the nth answer; at() throws if the script runs short, so the test
        // fails instead of reading past the end.
        const QColor answer = answers.at(presets.size() - 1);
        return answer.isValid() ? answer : initial;
    }
};

} // namespace

TEST(GraphColors, FreshSettingsGiveBlueRedWhite) {
    GraphColorsDialog dialog(ProfileDocument{});
    EXPECT_EQ(dialog.windowTitle(), "Graph colors");
    EXPECT_EQ(dialog.objectName(), "GColors");
    EXPECT_EQ(dialog.curveColor(), QColor(0, 0, 255));
    EXPECT_EQ(dialog.additionalColor(), QColor(255, 0, 0));
    EXPECT_EQ(dialog.backgroundColor(), QColor(255, 255, 255));
}

TEST(GraphColors, SettingsRoundTrip) {
    const ProfileDocument ini = ProfileDocument::fromBytes(
        "[Graph setup]\r\nC line color=65280\r\nP line color=8421504\r\nBkg color=0\r\n");
    GraphColorsDialog dialog(ini);
    EXPECT_EQ(dialog.curveColor(), QColor(0, 255, 0));
    EXPECT_EQ(dialog.additionalColor(), QColor(128, 128, 128));
    EXPECT_EQ(dialog.backgroundColor(), QColor(0, 0, 0));
    ProfileDocument out;
    dialog.writeSettings(out);
    // The integers written equal the ones read, so stored values survive a load and save
    // unchanged.
    EXPECT_EQ(out.readInteger("Graph setup", "C line color", -1), 65280);
    EXPECT_EQ(out.readInteger("Graph setup", "P line color", -1), 8421504);
    EXPECT_EQ(out.readInteger("Graph setup", "Bkg color", -1), 0);
}

// Every picker opens on the colour in use, so that cancelling it, even the
// first time after the start, changes nothing.
TEST(GraphColors, LinePickersStartAtTheColourInUseAndCancelKeepsIt) {
    GraphColorsDialog dialog(ProfileDocument::fromBytes("[Graph setup]\r\nC line color=32768\r\n"));
    // Held in a shared_ptr so that the copied lambda and the test see the same recorded presets.
    auto picker = std::make_shared<ScriptedPicker>();
    picker->answers = {QColor(), QColor(Qt::red), QColor(), QColor()};
    dialog.pickColor = [picker](const QColor& c, QWidget*) { return (*picker)(c); };
    dialog.curveColorButton->click(); // first cancel of the curve: stays as set
    EXPECT_EQ(dialog.curveColor(), QColor(0, 128, 0));
    dialog.curveColorButton->click(); // confirm red
    EXPECT_EQ(dialog.curveColor(), QColor(Qt::red));
    dialog.curveColorButton->click(); // cancel: stays red
    EXPECT_EQ(dialog.curveColor(), QColor(Qt::red));
    dialog.additionalColorButton->click(); // first cancel of the additional line: stays red
    EXPECT_EQ(dialog.additionalColor(), QColor(Qt::red));
    // The second curve click opens on (0,128,0) again because the first was cancelled, and the
    // additional picker opens on its default red.
    EXPECT_EQ(picker->presets, (std::vector<QColor>{QColor(0, 128, 0), QColor(0, 128, 0),
                                                    QColor(Qt::red), QColor(Qt::red)}));
    EXPECT_EQ(dialog.backgroundColor(), QColor(Qt::white));
}

TEST(GraphColors, BackgroundPickerPresetsTheBackground) {
    GraphColorsDialog dialog(ProfileDocument{});
    auto picker = std::make_shared<ScriptedPicker>();
    picker->answers = {QColor(10, 20, 30), QColor()};
    dialog.pickColor = [picker](const QColor& c, QWidget*) { return (*picker)(c); };
    dialog.backgroundColorButton->click();
    dialog.backgroundColorButton->click(); // cancelled: unchanged
    EXPECT_EQ(dialog.backgroundColor(), QColor(10, 20, 30));
    EXPECT_EQ(picker->presets, (std::vector<QColor>{QColor(Qt::white), QColor(10, 20, 30)}));
    EXPECT_EQ(dialog.curveColor(), QColor(Qt::blue)); // the others untouched
}

TEST(GraphColors, ColourForEachCycleIsOffUntilChosenAndKept) {
    GraphColorsDialog fresh{ProfileDocument{}};
    EXPECT_FALSE(fresh.colourPerCycle());
    // The palette box stays disabled until per-cycle colouring is checked.
    EXPECT_FALSE(fresh.paletteBox->isEnabled());
    EXPECT_EQ(fresh.cycleColoursBox->text(), "A colour for each cycle");

    fresh.cycleColoursBox->setChecked(true);
    // Index 1 of the palette box reads back as ColourBlindSafe after the settings round trip.
    fresh.paletteBox->setCurrentIndex(1);
    EXPECT_TRUE(fresh.paletteBox->isEnabled());
    ProfileDocument out;
    fresh.writeSettings(out);
    GraphColorsDialog again(out);
    EXPECT_TRUE(again.colourPerCycle());
    EXPECT_EQ(again.cyclePalette(), CyclePalette::ColourBlindSafe);
}
