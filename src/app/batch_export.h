#pragma once

#include "app/command_line.h"
#include "printing/report.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdio>
#include <optional>

class ProfileDocument;

// What the settings file lends the pictures: the graph's colours (a colour
// for each cycle with its legend, when the settings ask for it) and the
// report's page setup, the defaults for what it does not hold.
struct ExportLook {
    QColor graphBackground = Qt::white;
    QColor graphCurve = Qt::blue;
    bool colourPerCycle = false;
    CyclePalette cyclePalette = CyclePalette::LightToDark;
    bool landscape = false;
    ReportPageSettings page;
    QFont reportFont;
};
ExportLook exportLook(const ProfileDocument& settings);

// One measurement file as `format` ("csv", "json", "txt", "png", "svg",
// "pdf") makes it, read with Open's own reader, limits and refusals; none
// with the reason in `error`. `program` names the writer in the CSV and
// JSON heads. The graph (png, svg) is the picture File > Export graph
// writes of all cycles at its default size, the report (pdf) the page the
// PDF file printer prints; both need a QGuiApplication (any platform).
std::optional<QByteArray> exportMeasurementFile(const QString& path, const QString& format,
                                                const QString& program, QString* error,
                                                const ExportLook& look = {});

// The export of `commandLine` (Action::Export): every input, a folder
// standing for its *.cyc files, is exported on its own, a failure leaving
// the others to go on; each output goes through the safe writer and an
// existing one is replaced only with --force. One line per input goes to
// `log` ("run.cyc -> run.csv" or the reason); "-" writes to `out`.
// Returns the exit status: 0 when every input was exported, else 1.
// `settingsPath` is the settings file whose colours and page setup the
// pictures take.
int runBatchExport(const CommandLine& commandLine, const QString& program,
                   const QString& settingsPath, FILE* log, FILE* out);
