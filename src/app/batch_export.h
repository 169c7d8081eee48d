#pragma once

#include "app/command_line.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <optional>

// One measurement file as `format` ("csv", "json", "txt") makes it, read
// with Open's own reader, limits and refusals; none with the reason in
// `error`. `program` names the writer in the CSV and JSON heads.
std::optional<QByteArray> exportMeasurementFile(const QString& path, const QString& format,
                                                const QString& program, QString* error);

// The export of `commandLine` (Action::Export): every input, a folder
// standing for its *.cyc files, is exported on its own, a failure leaving
// the others to go on; each output goes through the safe writer and an
// existing one is replaced only with --force. One line per input goes to
// `log` ("run.cyc -> run.csv" or the reason); "-" writes to `out`.
// Returns the exit status: 0 when every input was exported, else 1.
int runBatchExport(const CommandLine& commandLine, const QString& program, FILE* log, FILE* out);
