#pragma once

#include <QRect>
#include <QString>
#include <optional>

class ParameterPanel;
class ProfileDocument;

// What the main window keeps in section "Setup" of the settings file
// besides the parameter panel's controls.
struct WindowSettings {
    // Read: where the file dialogs open first. Written: the folder of the
    // last file opened or saved in this session (empty when there was none).
    QString initialDirectory;
    bool maximized = false;
    // The window's place and size (unmaximized); none before it was ever on
    // a screen, and none is written then.
    std::optional<QRect> geometry;
};

// Puts the values of section "Setup" into the parameter panel, each key not
// there giving its default, and returns the window's own values. A list
// takes the item whose text is the value; a value that names no item leaves
// the list as it was, a charging current outside the list none.
WindowSettings readWindowSettings(const ProfileDocument& ini, ParameterPanel& panel);

// Writes the panel's controls and the window's values back, in the order
// they are read.
void writeWindowSettings(ProfileDocument& ini, const ParameterPanel& panel,
                         const WindowSettings& window);
