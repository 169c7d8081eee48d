#include "printing/print_command.h"

#include "core/background_call.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "printing/report_printer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <new>

namespace {

// Shows a change of the box: queued to the window thread from the job's
// thread, in the order the job made them; on the window thread itself, which
// then does not return to its event loop until the job is done, at once and
// repainted by hand.
template <class Change> void showInBox(PrintProgressBox& box, QWidget* changed, Change change) {
    if (QThread::currentThread() != box.thread()) {
        QMetaObject::invokeMethod(&box, std::move(change), Qt::QueuedConnection);
        return;
    }
    change();
    changed->repaint();
}

} // namespace

PrintResult printReportCommand(PrintSetupDialog& page, PrintProgressBox& box,
                               const ReportSource& source,
                               const std::function<void(const QString&)>& showError,
                               QWidget* parent) {
    // The PDF file printer asks for its file before anything else shows: the
    // progress box appears once the file dialog has closed.
    ReportPrinter& printer = page.printer();
    const auto askFileName = printer.askFileName;
    printer.ensureUsable();
    if (printer.isPdfFile()) {
        const QString chosen = askFileName(suggestedPdfName(printer.printer(), source), parent);
        if (chosen.isEmpty())
            return {PrintResult::Cancelled, {}, 0};
        // The printer may ask more than once: each call gets its own copy.
        // NOLINTNEXTLINE(performance-no-automatic-move)
        printer.askFileName = [chosen](const QString&, QWidget*) { return chosen; };
    }

    box.statusLabel->setText(QCoreApplication::translate("PrintCommand", "Data printing..."));
    box.progressBar->setValue(0);
    // A job on a printer can be cancelled until the server has printed it;
    // the PDF file is written at once.
    std::atomic<bool> cancelRequested{false};
    box.cancelButton->setEnabled(!printer.isPdfFile());
    const QMetaObject::Connection cancelling =
        QObject::connect(&box, &PrintProgressBox::cancelRequested, &box, [&cancelRequested, &box] {
            cancelRequested = true;
            box.cancelButton->setEnabled(false);
            box.statusLabel->setText(QCoreApplication::translate("PrintCommand", "Cancelling..."));
        });
    // While the job runs the windows keep painting, but only the box takes
    // input: no second command starts in the middle of the job.
    const Qt::WindowModality modality = box.windowModality();
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.repaint();

    // The job prints the data as they were when Print was chosen, from
    // copies: a run may store further points meanwhile, and each redraw of
    // the screen moves the smoothing state of the display scale.
    ReportSource job = source;
    MeasurementState measurement;
    GraphScale scale;
    if (source.scale) {
        scale = *source.scale;
        job.scale = &scale;
    }
    bool aside = true;
    if (source.measurement) {
        try {
            measurement = *source.measurement;
            job.measurement = &measurement;
        } catch (const std::bad_alloc&) {
            // No room for a copy of a huge table: the job runs on the data
            // themselves, and the window waits for it.
            aside = false;
        }
    }

    if (aside && !printer.isPdfFile()) {
        // A file dialog belongs to the window thread.
        printer.askFileName = [&](const QString& suggested, QWidget* owner) {
            QString name;
            QMetaObject::invokeMethod(
                &box, [&] { name = askFileName(suggested, owner); }, Qt::BlockingQueuedConnection);
            return name;
        };
    }
    ReportProgress progress;
    progress.curve = [&box](int percent) {
        showInBox(box, box.progressBar, [&box, percent] { box.progressBar->setValue(percent); });
    };
    progress.textPhase = [&box] {
        showInBox(box, box.statusLabel, [&box] {
            box.statusLabel->setText(QCoreApplication::translate("PrintCommand", "Info text..."));
        });
    };

    QueueJobWatch watch;
    watch.cancelRequested = [&cancelRequested] { return cancelRequested.load(); };
    // Shown before the job goes on, so that a "Cancel" pressed from here on
    // reaches it before its document does.
    watch.created = [&box](int jobId) {
        const auto show = [&box, jobId] {
            box.statusLabel->setText(
                QCoreApplication::translate("PrintCommand", "Sending to printer..."));
            emit box.jobCreated(jobId);
        };
        if (QThread::currentThread() != box.thread())
            QMetaObject::invokeMethod(&box, show, Qt::BlockingQueuedConnection);
        else
            show();
    };
    watch.sent = [&box] {
        showInBox(box, box.statusLabel, [&box] {
            box.statusLabel->setText(
                QCoreApplication::translate("PrintCommand", "Waiting for printer..."));
        });
    };

    const ReportPageSettings settings = page.pageSettings();
    const QFont font = page.reportFont();
    const auto print = [&] {
        return printReport(printer, settings, font, job, progress, parent, watch);
    };
    const PrintResult result = aside ? runInBackground(print, QEventLoop::AllEvents) : print();
    QObject::disconnect(cancelling);
    printer.askFileName = askFileName;
    // The smoothing state is left at the last value printed.
    if (source.scale)
        source.scale->smoothedValue = scale.smoothedValue;

    box.hide();
    box.setWindowModality(modality);
    if ((result.outcome == PrintResult::Failed || result.outcome == PrintResult::Waiting) &&
        showError)
        showError(result.error);
    return result;
}
