/*
 * Each constant names one entry of the Setup section; the texts, spaces and case included, are
 * what is stored, so changing one leaves the value stored under the old text unread.
 */
#pragma once

#include <QString>

// Keys of section "Setup" that the main window reads at start and writes at
// close, in that order.
namespace SetupKeys {
// The section name; the constants after it are keys inside this section.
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
} // namespace SetupKeys
