/*
 * Returns the build's configured version, install layout and desktop entry id as QStrings.
 */
#include "app/build_facts.h"

#include "app/build_info.h"

QString programVersion() {
    return QString::fromLatin1(kMorvaneVersion);
}

InstallLayout configuredInstallLayout() {
    return {QString::fromUtf8(kMorvaneInstallPrefix), QString::fromUtf8(kMorvaneInstallBinDir),
            QString::fromUtf8(kMorvaneInstallDataDir)};
}

QString desktopEntryId() {
    return QString::fromLatin1(kMorvaneDesktopId);
}
