#pragma once

#include "printing/report.h"
#include "printing/report_printer.h"

#include <QString>
#include <functional>

class PrintSetupDialog;
class PrintProgressBox;
class QWidget;

// The Print command after the print setup dialog was closed with "&Print":
// shows the progress box ("Data printing...", then "Info text...", the bar
// following the cycles printed), prints the report on the dialog's current
// printer with its page settings and font, and hides the box again, also
// when the job fails; a failure is reported through `showError`. The job
// runs on a thread of its own on a copy of the data as they were, so the
// windows keep painting and a run keeps storing points meanwhile; the box
// is modal while it shows; on a printer its "&Cancel" cancels the job on
// the print server. The display scale's smoothing state is left at the last
// value printed. Returns how the job ended.
PrintResult printReportCommand(PrintSetupDialog& page, PrintProgressBox& box,
                               const ReportSource& source,
                               const std::function<void(const QString&)>& showError,
                               QWidget* parent = nullptr);
