#pragma once

#include "core/settings_location.h"

#include <QString>

// What the program knows of the build it came from (see cmake/build_info.h.in).

// The version, as the project() line of CMakeLists.txt gives it.
QString programVersion();

// Where `cmake --install` puts the program and its data.
InstallLayout configuredInstallLayout();

// The desktop entry's name without ".desktop"; also the icon's name.
QString desktopEntryId();
