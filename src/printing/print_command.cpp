#include "printing/print_command.h"

#include "printing/printbox.h"
#include "printing/printwn.h"
#include "printing/report_printer.h"

#include <QLabel>
#include <QProgressBar>

void printReportCommand(TPage& page, TPrintBox1& box, const ReportSource& source,
                        const std::function<void(const QString&)>& showError, QWidget* parent) {
    // The job runs on this thread without returning to the event loop, so
    // the box is repainted by hand at each change.
    box.Status->setText(QStringLiteral("Data printing..."));
    box.show();
    box.repaint();

    ReportProgress progress;
    progress.curve = [&box](int percent) {
        box.Progress->setValue(percent);
        box.Progress->repaint();
    };
    progress.textPhase = [&box] {
        box.Status->setText(QStringLiteral("Info text..."));
        box.Status->repaint();
    };

    const PrintResult result = printReport(page.printer(), page.pageSettings(), page.reportFont(),
                                           source, progress, parent);
    box.hide();
    if (result.outcome == PrintResult::Failed && showError)
        showError(result.error);
}
