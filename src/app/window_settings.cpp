/*
 * Copies the parameter panel's controls and the main window's own values to and from one section
 * of a profile document, key by key. readWindowSettings fills the panel in place and returns the
 * window's values. writeWindowSettings takes both and stores them under the same keys, so a write
 * followed by a read brings back the same panel. Text fields travel as strings and unit lists by
 * item text. The charging current list travels by index, and the remaining controls and the
 * maximized flag as integers and a boolean.
 */
#include "app/window_settings.h"

#include "app/parameter_panel.h"
#include "app/window_placement.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "widgets/list_selection.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QComboBox>
#include <QLineEdit>

WindowSettings readWindowSettings(const ProfileDocument& ini, ParameterPanel& panel) {
    using namespace SetupKeys;
    // Each default is given as Latin-1 text and turned into a QString, so a key missing from the
    // section yields that literal.
    auto text = [&](const QString& key, const char* def) {
        return ini.readString(kSection, key, QString::fromLatin1(def));
    };
    // An index outside 0..count-1 becomes -1, which leaves the box with no item chosen: with three
    // items, a stored 3 or -1 both give -1.
    auto selectIndex = [](QComboBox* box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    // Number fields are kept as the text they hold, so nothing here parses or checks them.
    panel.capMinEdit->setText(text(kCMin, "0"));
    panel.capMaxEdit->setText(text(kCMax, "100"));
    panel.diffMinEdit->setText(text(kDiffMin, "-1"));
    panel.diffMaxEdit->setText(text(kDiffMax, "1"));
    selectItemWithText(panel.capacitanceUnitBox, text(kCUnits, "nF"));
    panel.dampingEdit->setText(text(kDamping, "0"));
    selectItemWithText(panel.dampingUnitBox, text(kDampingUnits, "%"));
    panel.potMinEdit->setText(text(kPMin, "-100"));
    panel.potMaxEdit->setText(text(kPMax, "1000"));
    panel.sweepSpeedEdit->setText(text(kSweepSpeed, "100"));
    panel.potentialStepEdit->setText(text(kPotentialStep, "1"));
    panel.cyclesEdit->setText(text(kCycles, "1"));
    panel.quietTimeEdit->setText(text(kQuietTime, "0"));
    panel.graphSelection->setItemIndex(ini.readInteger(kSection, kGraphSelection, 0));
    panel.selectedCycle->setValue(ini.readInteger(kSection, kSelectedCycle, 1));
    panel.graphType->setItemIndex(ini.readInteger(kSection, kGraphType, 0));
    panel.referenceCycle->setValue(ini.readInteger(kSection, kReferenceCycle, 1));
    panel.electrodeSystemEdit->setValue(ini.readInteger(kSection, kElectrodeSystem, 2));
    WindowSettings window;
    window.initialDirectory = text(kInitialDirectory, "");
    window.maximized = ini.readBool(kSection, kWindowMaximized, false);
    window.geometry = parseWindowGeometry(text(kWindowGeometry, ""));
    selectIndex(panel.chargingCurrentBox, ini.readInteger(kSection, kRange, 0));
    return window;
}

void writeWindowSettings(ProfileDocument& ini, const ParameterPanel& panel,
                         const WindowSettings& window) {
    using namespace SetupKeys;
    ini.writeString(kSection, kCMin, panel.capMinEdit->text());
    ini.writeString(kSection, kCMax, panel.capMaxEdit->text());
    ini.writeString(kSection, kDiffMin, panel.diffMinEdit->text());
    ini.writeString(kSection, kDiffMax, panel.diffMaxEdit->text());
    // The unit boxes store their shown text, which the read side matches against item text rather
    // than an index.
    ini.writeString(kSection, kCUnits, panel.capacitanceUnitBox->currentText());
    ini.writeString(kSection, kDamping, panel.dampingEdit->text());
    ini.writeString(kSection, kDampingUnits, panel.dampingUnitBox->currentText());
    ini.writeString(kSection, kPMin, panel.potMinEdit->text());
    ini.writeString(kSection, kPMax, panel.potMaxEdit->text());
    ini.writeString(kSection, kSweepSpeed, panel.sweepSpeedEdit->text());
    ini.writeString(kSection, kPotentialStep, panel.potentialStepEdit->text());
    ini.writeString(kSection, kCycles, panel.cyclesEdit->text());
    ini.writeString(kSection, kQuietTime, panel.quietTimeEdit->text());
    ini.writeInteger(kSection, kGraphSelection, panel.graphSelection->itemIndex());
    ini.writeInteger(kSection, kSelectedCycle, panel.selectedCycle->value());
    ini.writeInteger(kSection, kGraphType, panel.graphType->itemIndex());
    ini.writeInteger(kSection, kReferenceCycle, panel.referenceCycle->value());
    ini.writeInteger(kSection, kElectrodeSystem, panel.electrodeSystemEdit->value());
    ini.writeString(kSection, kInitialDirectory, window.initialDirectory);
    ini.writeBool(kSection, kWindowMaximized, window.maximized);
    if (window.geometry)
        ini.writeString(kSection, kWindowGeometry, windowGeometryText(*window.geometry));
    // currentIndex is -1 when nothing is chosen; stored as -1, it is read back through selectIndex
    // as no choice again.
    ini.writeInteger(kSection, kRange, panel.chargingCurrentBox->currentIndex());
}
