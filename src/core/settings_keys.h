#pragma once

#include <QString>

// The settings file, morvane.ini: where it is, and every section and key the
// program reads or writes, section by section. The names are those the file
// has always had; they never change.

// The settings file of a program in `programDir`. The program's windows all
// ask their owner (AppWindows) for the one path it settled on at start.
inline QString settingsFilePath(const QString& programDir) {
    return programDir + QStringLiteral("/morvane.ini");
}

// Section "Setup": the main window's controls and state, read at start and
// written at close in this order; the last two are the port selection the
// device dialog writes.
namespace SetupKeys {
inline const QString kSection = QStringLiteral("Setup");
inline const QString kCMin = QStringLiteral("C min");
inline const QString kCMax = QStringLiteral("C max");
inline const QString kDiffMin = QStringLiteral("Diff min");
inline const QString kDiffMax = QStringLiteral("Diff max");
inline const QString kCUnits = QStringLiteral("C units");
inline const QString kDamping = QStringLiteral("Damping");
inline const QString kDampingUnits = QStringLiteral("Damping units");
inline const QString kPMin = QStringLiteral("P min");
inline const QString kPMax = QStringLiteral("P max");
inline const QString kSweepSpeed = QStringLiteral("Sweep speed");
inline const QString kPotentialStep = QStringLiteral("Potential step");
inline const QString kCycles = QStringLiteral("Cycles");
inline const QString kGraphSelection = QStringLiteral("Graph selection");
inline const QString kSelectedCycle = QStringLiteral("Selected cycle");
inline const QString kGraphType = QStringLiteral("Graph type");
inline const QString kReferenceCycle = QStringLiteral("Reference cycle");
inline const QString kElectrodeSystem = QStringLiteral("Electrode system");
inline const QString kInitialDirectory = QStringLiteral("Initial directory");
inline const QString kWindowMaximized = QStringLiteral("Window maximized");
inline const QString kRange = QStringLiteral("Range");
inline const QString kLptPort = QStringLiteral("LPT port");
inline const QString kLpt3Address = QStringLiteral("LPT3 address");
} // namespace SetupKeys
