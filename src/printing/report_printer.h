#pragma once

#include "printing/page_layout.h"
#include "printing/print_queue.h"
#include "printing/report.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFont;
class QPrinter;
class QWidget;

// The current printer of the program: the system's default printer when one
// is installed, otherwise a PDF file printer (A4, 600 dpi) that asks for the
// file name when a job starts, so that a bench PC without a printer still
// gets its report. A printer that reports no sheet size or resolution is
// replaced by the PDF file printer too: nothing divides by a zero size.
class ReportPrinter {
public:
    ReportPrinter();
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    QPrinter& printer() { return *printer_; }
    bool isPdfFile() const;
    // The name the print setup shows; the PDF file printer says what it is.
    QString name() const;
    // What the PDF file printer is called: "PDF file (no printer)".
    static QString pdfFileName();
    PrinterMetrics metrics() const;
    bool landscape() const;
    void setLandscape(bool landscape);

    // Makes the current printer the PDF file printer, keeping the
    // orientation.
    void selectPdfFile();
    // Makes the installed printer `name` the current one, keeping the
    // orientation; false, and nothing changed, when no printer has that name.
    bool selectPrinter(const QString& name);
    // Makes the system's default printer the current one (the first
    // installed when none is the default), else the PDF file printer.
    void selectDefault();
    // The current printer's queue name; empty for the PDF file printer.
    QString queueName() const;
    // Falls back to the PDF file printer when the current one reports no
    // sheet size or resolution.
    void ensureUsable();

    // Asks for the PDF file's name, `suggested` filled in; the empty text
    // cancels the job. Tests replace it.
    std::function<QString(const QString& suggested, QWidget* parent)> askFileName;

private:
    std::unique_ptr<QPrinter> printer_;
};

// The PDF file name the file dialog suggests: the one used last, else the
// document's name with the extension ".pdf", else "report.pdf" in the
// documents folder.
QString suggestedPdfName(const QPrinter& printer, const ReportSource& source);

// How a print job ended.
struct PrintResult {
    enum Outcome {
        Printed,
        Cancelled,
        Waiting, // in the queue of a stopped printer: it prints once started
        Failed,
    };
    Outcome outcome = Printed;
    QString error; // for Waiting and Failed: what happened, naming the printer or file
    int jobId = 0; // the job's number on the print server
};

// The device metrics of `printer` as the report takes them.
PrinterMetrics printerMetrics(const QPrinter& printer);

// Prints the report on the current printer: the job carries the source's
// caption as its title, the body font is `bodyFont` and the title font the
// same two points larger and plain. A PDF file printer first asks for the
// file name (no name: nothing is printed). On a printer the report goes to
// the print server as a PDF document drawn at the printer's page and
// resolution, and the job is followed until the server has printed it;
// `watch` hears of it and may cancel it.
PrintResult printReport(ReportPrinter& printer, const ReportPageSettings& page,
                        const QFont& bodyFont, const ReportSource& source,
                        const ReportProgress& progress = {}, QWidget* parent = nullptr,
                        const QueueJobWatch& watch = {});

// The report drawn on `printer` as it would be printed there, in the
// printer's own metrics: what the print preview shows.
void drawReportOnPrinter(QPrinter& printer, const ReportPageSettings& page, const QFont& bodyFont,
                         const ReportSource& source);

// The report as the PDF file printer makes it (A4, 600 dpi, the orientation
// given), in memory: the file's bytes, or none with the reason in `problem`.
struct ReportPdf {
    QByteArray bytes;
    QString problem;
};
ReportPdf reportPdfBytes(bool landscape, const ReportPageSettings& page, const QFont& bodyFont,
                         const ReportSource& source);
