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
inline const QString kQuietTime = QStringLiteral("Quiet time");
inline const QString kGraphSelection = QStringLiteral("Graph selection");
inline const QString kSelectedCycle = QStringLiteral("Selected cycle");
inline const QString kGraphType = QStringLiteral("Graph type");
inline const QString kReferenceCycle = QStringLiteral("Reference cycle");
inline const QString kElectrodeSystem = QStringLiteral("Electrode system");
inline const QString kInitialDirectory = QStringLiteral("Initial directory");
inline const QString kWindowMaximized = QStringLiteral("Window maximized");
// The main window's place and size when it was last closed: "left,top,width,height".
inline const QString kWindowGeometry = QStringLiteral("Window geometry");
inline const QString kRange = QStringLiteral("Range");
inline const QString kLptPort = QStringLiteral("LPT port");
inline const QString kLpt3Address = QStringLiteral("LPT3 address");
} // namespace SetupKeys

// Section "Info": the description of the experiment, a key a line (see
// description_settings.h for the form of each line).
namespace InfoKeys {
inline const QString kSection = QStringLiteral("Info");
} // namespace InfoKeys

// Section "Experiment", our own: the experiment's facts for the next run,
// each given fact a key, in the order of ExperimentFact; the names are those
// of the measurement file's setup lines.
namespace ExperimentKeys {
inline const QString kSection = QStringLiteral("Experiment");
inline const QString kFacts[8] = {
    QStringLiteral("Sample"),
    QStringLiteral("Operator"),
    QStringLiteral("Working electrode"),
    QStringLiteral("Electrode area (cm2)"),
    QStringLiteral("Reference electrode"),
    QStringLiteral("Electrolyte"),
    QStringLiteral("Temperature (C)"),
    QStringLiteral("Relative permittivity"),
};
} // namespace ExperimentKeys

// Section "Analysis", our own: the analysis window's settings, in the order
// of AnalysisSetting, with the texts of the measurement file's setup lines.
namespace AnalysisKeys {
inline const QString kSection = QStringLiteral("Analysis");
inline const QString kSettings[4] = {
    QStringLiteral("Half width (steps)"),
    QStringLiteral("Peak prominence (%)"),
    QStringLiteral("Mott-Schottky window (mV)"),
    QStringLiteral("Points"),
};
} // namespace AnalysisKeys

// Section "Graph setup": the colours of the graph on screen.
namespace GraphSetupKeys {
inline const QString kSection = QStringLiteral("Graph setup");
inline const QString kCurveColor = QStringLiteral("C line color");
inline const QString kAdditionalColor = QStringLiteral("P line color");
inline const QString kBackgroundColor = QStringLiteral("Bkg color");
// A colour for each cycle (0 or 1) and the palette it runs through (0 light
// to dark, 1 colour-blind safe).
inline const QString kCycleColors = QStringLiteral("Cycle colors");
inline const QString kCyclePalette = QStringLiteral("Cycle palette");
} // namespace GraphSetupKeys

// Section "Page setup": the printed report.
namespace PageSetupKeys {
inline const QString kSection = QStringLiteral("Page setup");
inline const QString kOrientation = QStringLiteral("Orientation");
inline const QString kMarginTop = QStringLiteral("Margin top");
inline const QString kMarginBottom = QStringLiteral("Margin bottom");
inline const QString kMarginLeft = QStringLiteral("Margin left");
inline const QString kMarginRight = QStringLiteral("Margin right");
inline const QString kCurveColor = QStringLiteral("C line color");
inline const QString kLineWidth = QStringLiteral("C line width");
inline const QString kVisibleGrid = QStringLiteral("Visible grid");
inline const QString kFontName = QStringLiteral("Font name");
inline const QString kFontSize = QStringLiteral("Font size");
inline const QString kFontColor = QStringLiteral("Font color");
inline const QString kFontStyle = QStringLiteral("Font style");
// The printer chosen, by its queue name; kPdfFilePrinter for the PDF file.
inline const QString kPrinter = QStringLiteral("Printer");
inline const QString kPdfFilePrinter = QStringLiteral("PDF file");
} // namespace PageSetupKeys

// Section "View data": the columns the data view lists.
namespace ViewDataKeys {
inline const QString kSection = QStringLiteral("View data");
inline const QString kPointNumber = QStringLiteral("Point number");
inline const QString kCycleNumber = QStringLiteral("Cycle number");
inline const QString kTime = QStringLiteral("Time");
inline const QString kPotential = QStringLiteral("Potential");
inline const QString kCapacitance = QStringLiteral("Current");
} // namespace ViewDataKeys

// Section "Device setup": the instrument models and the calibration, one
// zero and factor for each charging current.
namespace DeviceSetupKeys {
inline const QString kSection = QStringLiteral("Device setup");
inline const QString kMeter = QStringLiteral("Capacitance meter");
inline const QString kTimer = QStringLiteral("Timer");
inline const QString kMeterZero[2] = {QStringLiteral("CMTR Zero 0"), QStringLiteral("CMTR Zero 1")};
inline const QString kMeterFactor[2] = {QStringLiteral("CMTR LSB 0"), QStringLiteral("CMTR LSB 1")};
inline const QString kDacZero = QStringLiteral("DAC Zero");
inline const QString kDacFactor = QStringLiteral("DAC LSB");
} // namespace DeviceSetupKeys

// Section "Instruments", our own, read at start and never written: which
// port driver runs and how the simulated bench behaves.
namespace InstrumentsKeys {
inline const QString kSection = QStringLiteral("Instruments");
inline const QString kPortDriver = QStringLiteral("Port driver");
inline const QString kSimulatedPort = QStringLiteral("Simulated port");
inline const QString kSimulatedTimer = QStringLiteral("Simulated PQ-905");
inline const QString kSimulatedTimerCounts = QStringLiteral("Simulated timer counts");
inline const QString kSimulatedMeter0 = QStringLiteral("Simulated VX-610");
inline const QString kSimulatedBoard = QStringLiteral("Simulated BQ-375");
inline const QString kSimulatedMeter1 = QStringLiteral("Simulated VX-420");
inline const QString kSimulatedMeter2 = QStringLiteral("Simulated VX-530");
inline const QString kAccessLatency = QStringLiteral("Access latency [ns]");
inline const QString kMeter1MeasuringTime = QStringLiteral("VX-420 measuring time [ms]");
inline const QString kMeter2MeasuringTime = QStringLiteral("VX-530 measuring time [ms]");
inline const QString kNoiseSeed = QStringLiteral("Noise seed");
inline const QString kTimerStopsAfter = QStringLiteral("Simulated timer stops after [ms]");
inline const QString kBusFloatsAfter = QStringLiteral("Simulated bus floats after [ms]");
inline const QString kPortFailsAfter = QStringLiteral("Simulated port fails after [ms]");
} // namespace InstrumentsKeys

// Section "Recent files": the measurement files opened or saved last,
// newest first, as "File1", "File2", ...
namespace RecentFilesKeys {
inline const QString kSection = QStringLiteral("Recent files");
// The key of the entry at `index` (0 for the newest).
inline QString fileKey(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}
} // namespace RecentFilesKeys
