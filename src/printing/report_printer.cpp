/*
 * Picks a Qt printer for the report and sends the report to it. The printer is the default system
 * printer, else the first one installed, else a PDF file printer on A4 at 600 dpi with no margins.
 * Each job, on paper or to a PDF file, is first rendered into PDF bytes in memory by
 * renderReportPdf. A PDF file's bytes then go to disk through replaceFile, and a system printer's
 * bytes go to its queue through printPdfOnQueue with the printer's copies and duplex.
 * ReportPrinter owns one QPrinter; the select methods replace it and keep its orientation, and
 * ensureUsable falls back to the PDF file printer whenever a page measure is zero or negative.
 */
#include "printing/report_printer.h"

#include "core/atomic_file.h"
#include "printing/printer_canvas.h"
#include "widgets/prompts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <new>

namespace {

// Shared by the PDF file printer and reportPdfBytes, so a file printed and bytes made without a
// printer have the same pixel grid.
constexpr int kPdfResolution = 600;

// With zero margins the printable area is the whole sheet, so width and paperWidth agree up to
// rounding.
std::unique_ptr<QPrinter> makePdfPrinter() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setResolution(kPdfResolution);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageMargins(QMarginsF(0, 0, 0, 0));
    return p;
}

// Each fallback is tried in turn: the default printer, then the first one listed, then the PDF
// file printer when none is installed.
std::unique_ptr<QPrinter> makeSystemPrinter() {
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (all.isEmpty())
        return makePdfPrinter();
    return std::make_unique<QPrinter>(all.first(), QPrinter::HighResolution);
}

// A cancelled dialog gives an empty string, which printReport reads as a cancelled job.
QString askPdfFileName(const QString& suggested, QWidget* parent) {
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("ReportPrinter", "Print to PDF file"), suggested,
        QCoreApplication::translate("ReportPrinter", "PDF files (*.pdf)"));
}

} // namespace

// The order is: the file the last PDF job wrote to, then the document's folder and name, then
// report.pdf in the dialog folder. completeBaseName drops only the last suffix, so "a.b.cap"
// suggests "a.b.pdf".
QString suggestedPdfName(const QPrinter& printer, const ReportSource& source) {
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    if (!source.documentFileName.isEmpty()) {
        const QFileInfo doc(source.documentFileName);
        return doc.dir().filePath(doc.completeBaseName() + QStringLiteral(".pdf"));
    }
    // Never in the folder the program was started from.
    return QDir(fileDialogFolder(QString())).filePath(QStringLiteral("report.pdf"));
}

// askFileName starts as the file dialog but is a member that can be replaced. ensureUsable may
// swap in the PDF file printer straight away.
ReportPrinter::ReportPrinter() : askFileName(askPdfFileName), printer_(makeSystemPrinter()) {
    ensureUsable();
}

ReportPrinter::~ReportPrinter() = default;

bool ReportPrinter::isPdfFile() const {
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

QString ReportPrinter::pdfFileName() {
    return QCoreApplication::translate("ReportPrinter", "PDF file (no printer)");
}

QString ReportPrinter::name() const {
    if (isPdfFile())
        return pdfFileName();
    return printer_->printerName();
}

// width and height are the printable area in device pixels, while paperWidth and paperHeight are
// the whole sheet. drawReport's white bands reach from the one out to the other.
PrinterMetrics printerMetrics(const QPrinter& printer) {
    PrinterMetrics m;
    m.width = printer.width();
    m.height = printer.height();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    m.paperWidth = qRound(paper.width());
    m.paperHeight = qRound(paper.height());
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    return m;
}

PrinterMetrics ReportPrinter::metrics() const {
    return printerMetrics(*printer_);
}

QString ReportPrinter::queueName() const {
    return isPdfFile() ? QString() : printer_->printerName();
}

// An unknown name leaves the current printer in place and returns false. The orientation is read
// before the old printer is destroyed so the new one can take it over.
bool ReportPrinter::selectPrinter(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return false;
    const bool wasLandscape = landscape();
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    setLandscape(wasLandscape);
    ensureUsable();
    return true;
}

void ReportPrinter::selectDefault() {
    const bool wasLandscape = landscape();
    printer_ = makeSystemPrinter();
    setLandscape(wasLandscape);
    ensureUsable();
}

bool ReportPrinter::landscape() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

void ReportPrinter::setLandscape(bool landscape) {
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// ensureUsable is not called here, since ensureUsable itself calls this method to fall back.
void ReportPrinter::selectPdfFile() {
    const bool wasLandscape = landscape();
    printer_ = makePdfPrinter();
    setLandscape(wasLandscape);
}

// Any zero or negative measure switches to the PDF file printer, so every later layout gets a page
// with a positive size and resolution.
void ReportPrinter::ensureUsable() {
    const PrinterMetrics m = metrics();
    if (m.paperWidth <= 0 || m.paperHeight <= 0 || m.width <= 0 || m.height <= 0 || m.dpiX <= 0 ||
        m.dpiY <= 0)
        selectPdfFile();
}

namespace {

// The report drawn on a page device that `painter` has begun.
void drawReportPages(QPainter& painter, const PrinterMetrics& metrics,
                     const ReportPageSettings& page, const QFont& bodyFont,
                     const ReportSource& source, const ReportProgress& progress) {
    // The title is the body font two points larger with every style flag cleared; a 12-point body
    // gives a 14-point title.
    QFont title = bodyFont;
    title.setPointSize(bodyFont.pointSize() + 2);
    title.setBold(false);
    title.setItalic(false);
    title.setUnderline(false);
    title.setStrikeOut(false);
    // The one PrinterCanvas is passed both as the Canvas and as the ReportFonts that switches
    // between the two fonts.
    PrinterCanvas canvas(painter, title, bodyFont);
    drawReport(canvas, canvas, metrics, page, source, progress);
}

// The report drawn into a PDF file in memory with the page and resolution
// given; `metrics` null takes the writer's own.
ReportPdf renderReportPdf(const QPageLayout& layout, int resolution, const PrinterMetrics* metrics,
                          const ReportPageSettings& page, const QFont& bodyFont,
                          const ReportSource& source, const ReportProgress& progress) {
    ReportPdf result;
    // Only std::bad_alloc is caught. In every failing path the bytes are cleared, so callers can
    // test bytes.isEmpty() alone and read problem for the reason.
    try {
        QBuffer buffer(&result.bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(resolution);
        pdf.setPageLayout(layout);
        pdf.setTitle(source.caption);
        pdf.setCreator(QCoreApplication::applicationName());
        QPainter painter;
        if (!painter.begin(&pdf)) {
            result.problem =
                QCoreApplication::translate("ReportPrinter", "The PDF file could not be started.");
            result.bytes.clear();
            return result;
        }
        // These measures of the writer itself are used only when no metrics are passed, as
        // reportPdfBytes does. Print jobs pass the printer's own metrics, so the page is laid out
        // as that printer measures it.
        PrinterMetrics own;
        own.width = pdf.width();
        own.height = pdf.height();
        const QRect paper = layout.fullRectPixels(resolution);
        own.paperWidth = paper.width();
        own.paperHeight = paper.height();
        own.dpiX = pdf.logicalDpiX();
        own.dpiY = pdf.logicalDpiY();
        drawReportPages(painter, metrics ? *metrics : own, page, bodyFont, source, progress);
        // Ending the painter completes the PDF; if that fails, the partly written bytes are
        // dropped.
        if (!painter.end()) {
            result.problem =
                QCoreApplication::translate("ReportPrinter", "The PDF file could not be finished.");
            result.bytes.clear();
        }
    } catch (const std::bad_alloc&) {
        result.bytes.clear();
        result.problem =
            QCoreApplication::translate("ReportPrinter", "Not enough memory to make the PDF file.");
    }
    return result;
}

// The PDF file is made in memory with the PDF file printer's page and
// resolution, and reaches the disk through the safe writer like every other
// file: whole or not at all, a full disk reported and the old file kept.
PrintResult printPdfFile(ReportPrinter& rp, const QString& file, const ReportPageSettings& page,
                         const QFont& bodyFont, const ReportSource& source,
                         const ReportProgress& progress) {
    QPrinter& printer = rp.printer();
    // Kept as the name the next job suggests; nothing is printed to it.
    printer.setOutputFileName(file);
    printer.setDocName(source.caption);
    PrintResult result;
    // Returns a copy of result with the failure set, wrapping the reason in writeFailureMessage
    // for this file name.
    const auto fail = [&](const QString& reason) {
        result.outcome = PrintResult::Failed;
        result.error = writeFailureMessage(file, reason);
        return result;
    };
    // Both the metrics and the page layout come from the PDF file printer, so the bytes match what
    // printing to it directly would produce.
    const PrinterMetrics metrics = rp.metrics();
    const ReportPdf pdf = renderReportPdf(printer.pageLayout(), printer.resolution(), &metrics,
                                          page, bodyFont, source, progress);
    if (pdf.bytes.isEmpty())
        return fail(pdf.problem);
    const QByteArray& bytes = pdf.bytes;
    QString error;
    // replaceFile's message is passed on as it stands, without writeFailureMessage around it.
    if (!replaceFile(file, bytes, &error)) {
        result.outcome = PrintResult::Failed;
        result.error = error;
    }
    return result;
}

} // namespace

PrintResult printReport(ReportPrinter& rp, const ReportPageSettings& page, const QFont& bodyFont,
                        const ReportSource& source, const ReportProgress& progress, QWidget* parent,
                        const QueueJobWatch& watch) {
    // This check runs again at each job, so a printer without a usable page is switched to the PDF
    // file path before the branch below picks the route.
    rp.ensureUsable();
    QPrinter& printer = rp.printer();
    PrintResult result;
    if (rp.isPdfFile()) {
        // A name typed without an extension is the PDF file's name all the same.
        const QString file = withDefaultSuffix(
            rp.askFileName(suggestedPdfName(printer, source), parent), QStringLiteral(".pdf"));
        // An empty name, as a cancelled dialog gives, ends the job as Cancelled and nothing is
        // written.
        if (file.isEmpty()) {
            result.outcome = PrintResult::Cancelled;
            return result;
        }
        return printPdfFile(rp, file, page, bodyFont, source, progress);
    }
    printer.setDocName(source.caption);

    // The server gets the page as the PDF file printer would make it, at
    // this printer's page and resolution; the job keeps its number, so its
    // end and a cancel are the server's, not a guess.
    const QString name = rp.queueName();
    // Width, height and resolution are the printer's own, so the PDF sent to the queue fits the
    // sheet it will be printed on.
    const PrinterMetrics metrics = rp.metrics();
    const ReportPdf pdf = renderReportPdf(printer.pageLayout(), printer.resolution(), &metrics,
                                          page, bodyFont, source, progress);
    if (pdf.bytes.isEmpty()) {
        result.outcome = PrintResult::Failed;
        result.error = QCoreApplication::translate(
                           "ReportPrinter", "The printer \"%1\" could not start the print job: %2")
                           .arg(name, pdf.problem);
        return result;
    }
    // Simplex leaves sides unset, so the queue's own default applies.
    QueueJobOptions options;
    options.copies = printer.copyCount();
    if (printer.duplex() == QPrinter::DuplexLongSide)
        options.sides = QStringLiteral("two-sided-long-edge");
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        options.sides = QStringLiteral("two-sided-short-edge");
    const QueueJobResult job = printPdfOnQueue(name, source.caption, pdf.bytes, options, watch);
    // The job id and message are copied whatever the outcome, so a Waiting job can still be
    // followed and a failure explained.
    result.jobId = job.jobId;
    result.error = job.message;
    switch (job.outcome) {
    case QueueJobResult::Completed:
        result.outcome = PrintResult::Printed;
        break;
    case QueueJobResult::Cancelled:
        result.outcome = PrintResult::Cancelled;
        break;
    case QueueJobResult::Waiting:
        result.outcome = PrintResult::Waiting;
        break;
    case QueueJobResult::Failed:
        result.outcome = PrintResult::Failed;
        break;
    }
    return result;
}

// Paints directly on a given QPrinter with no PDF in between and no progress reports; if the
// painter cannot begin, it returns with nothing drawn.
void drawReportOnPrinter(QPrinter& printer, const ReportPageSettings& page, const QFont& bodyFont,
                         const ReportSource& source) {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    drawReportPages(painter, printerMetrics(printer), page, bodyFont, source, {});
    painter.end();
}

ReportPdf reportPdfBytes(bool landscape, const ReportPageSettings& page, const QFont& bodyFont,
                         const ReportSource& source) {
    // The PDF file printer's page, without a printer: nothing here needs the
    // printing system or a window.
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    // Passing a null metrics pointer makes renderReportPdf measure the page from its own writer.
    return renderReportPdf(layout, kPdfResolution, nullptr, page, bodyFont, source, {});
}
