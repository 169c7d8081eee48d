// The report printed through a real print server: cupsd of the tests' own,
// started once for the suite (cups_server.h), its queues writing PDF files.
#include "app/app_windows.h"
#include "app/main_window.h"
#include "core/profile_file.h"
#include "core/settings_keys.h"
#include "printing/cups_server.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_queue.h"
#include "printing/print_setup_dialog.h"
#include "printing/small_report.h"
#include "support/temp_program_dir.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The printed page's text as pdftotext reads it, blanks evened out.
QString pdfText(const QString& file) {
    // -layout keeps the page's columns, and "-" sends the text to standard output. Runs of spaces
    // and tabs become one space, so layout gaps of a different width still compare equal. A failed
    // run, or one longer than 10 s, gives a text naming the file, so failed reads of two different
    // files never compare equal.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed on %1>").arg(file);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "))
        .trimmed();
}

// The first page rendered in grey at 50 dpi, without smoothing.
QImage pdfPage(const QString& file) {
    // Given no output name, pdftoppm writes the page image to standard output, and
    // QImage::fromData decodes it there. A failed or slow run gives a null image, which strayInk
    // reports as -1.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), file});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput());
}

// Ink of one page that the other lacks within two pixels (text may be
// placed a pixel apart), counted both ways; -1 when the sizes differ.
int strayInk(const QImage& a, const QImage& b) {
    // A null first image, or images of different sizes, give -1, which fails the callers' check
    // that the count is at least 0.
    if (a.isNull() || a.size() != b.size())
        return -1;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    // A pixel is ink when its grey value is below 128; pixels outside the image count as blank, so
    // the neighbourhood search needs no bounds checks of its own.
    const auto inked = [](const QImage& g, int x, int y) {
        return x >= 0 && y >= 0 && x < g.width() && y < g.height() && g.constScanLine(y)[x] < 128;
    };
    // Looks for ink in the 5 × 5 square centred on the pixel. A letter drawn one pixel further
    // right in the other image adds nothing, while a dot the other image lacks adds one for each
    // of its pixels.
    const auto near = [&](const QImage& g, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (inked(g, x + dx, y + dy))
                    return true;
        return false;
    };
    int count = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x)
            count += (inked(ga, x, y) && !near(gb, x, y)) + (inked(gb, x, y) && !near(ga, x, y));
    return count;
}

// One server for the whole suite, reachable from the static suite setup, which sees no fixture
// member. serverProblem carries why it could not be prepared, and each test's SetUp requires it to
// be empty.
std::unique_ptr<CupsServer> server;
QString serverProblem;

class CupsPrinting : public ::testing::Test {
public:
    // Starts the server, then adds the queues labpdf and second. The || chain stops at the first
    // failure, and that failure's message gets a prefix naming the tests' server.
    static void SetUpTestSuite() {
        server = std::make_unique<CupsServer>();
        if (!server->start(&serverProblem) || !server->addPdfQueue("labpdf", &serverProblem) ||
            !server->addPdfQueue("second", &serverProblem))
            serverProblem = QStringLiteral("the tests' print server: ") + serverProblem;
    }
    // Stops and destroys the server once every test of the suite has run.
    static void TearDownTestSuite() { server.reset(); }

protected:
    TempProgramDir dir;
    // The progress box is shared by the print command and by tests that connect to its jobCreated
    // signal.
    PrintProgressBox box;
    MeasurementState m;
    GraphScale scale;
    ReportSource source;
    // Collects each message the print command reports, in order, so a test can count and read
    // them.
    QStringList errors;

    void SetUp() override {
        // Every test fails here, with the server's reason, when the suite setup could not prepare
        // the server and its queues.
        ASSERT_TRUE(serverProblem.isEmpty()) << serverProblem.toStdString();
        // Fills the measurement, scale and report source from the small report, whose measurement
        // file lies in the temporary directory.
        fillSmallReport(m, scale, source, dir.filePath("cell4.cyc"));
    }

    PrintResult print(PrintSetupDialog& page) {
        // Prints the fixture's source on the given setup with the fixture's box, appending every
        // error message to errors.
        return printReportCommand(page, box, source, [this](const QString& e) { errors << e; });
    }

    static QStringList itemTexts(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Chooses `printer` in the list; the PDF file's name is never asked for
    // unless a test wants it.
    static void choose(PrintSetupDialog& page, const QString& printer) {
        page.printer().askFileName = [](const QString&, QWidget*) {
            ADD_FAILURE() << "the report went to a PDF file";
            return QString();
        };
        // List entries carry the queue name as data; an empty name selects the PDF file entry.
        const int index = page.printerBox->findData(printer);
        ASSERT_GE(index, 0) << printer.toStdString();
        page.printerBox->setCurrentIndex(index);
        page.choosePrinter(index);
    }

    static ProfileDocument settingsWithPrinter(const QString& printer) {
        ProfileDocument ini;
        ini.writeString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, printer);
        return ini;
    }

    // Asserts from a void helper, so it can be called inside the lambdas that run server tools; a
    // failure ends only that helper call.
    static void require(bool done, const QString& why) { ASSERT_TRUE(done) << why.toStdString(); }
};

} // namespace

TEST_F(CupsPrinting, SetupListsTheQueuesWithTheDefaultAndRemembersTheChoiceByName) {
    PrintSetupDialog page{ProfileDocument{}};
    // With no saved settings the list holds each queue, the default one marked, with the PDF file
    // entry last, and the default queue is the one chosen.
    EXPECT_EQ(itemTexts(page.printerBox),
              (QStringList{"labpdf (default)", "second", "PDF file (no printer)"}));
    EXPECT_EQ(page.printer().queueName(), "labpdf");
    EXPECT_TRUE(page.printerNotice().isEmpty());

    ASSERT_NO_FATAL_FAILURE(choose(page, "second"));
    EXPECT_EQ(page.printer().queueName(), "second");
    ProfileDocument ini;
    // The setting stores the queue's name, so a setup built from it selects second again.
    page.writeSettings(ini);
    EXPECT_EQ(ini.readString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, {}), "second");

    PrintSetupDialog again{ini};
    EXPECT_EQ(again.printer().queueName(), "second");
    EXPECT_EQ(again.printerBox->currentText(), "second");

    // A printer chosen in the system's printer setup is the one remembered too.
    page.runPrinterSetup = [](QPrinter& printer, QWidget*) {
        printer.setPrinterName("labpdf");
        return true;
    };
    page.printerSetupButton->click();
    EXPECT_EQ(page.printerBox->currentText(), "labpdf (default)");
    page.writeSettings(ini);
    EXPECT_EQ(ini.readString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, {}), "labpdf");

    // The PDF file chosen on purpose stays chosen while printers exist.
    ASSERT_NO_FATAL_FAILURE(choose(again, QString()));
    ProfileDocument pdf;
    again.writeSettings(pdf);
    PrintSetupDialog third{pdf};
    EXPECT_TRUE(third.printer().isPdfFile());
}

TEST_F(CupsPrinting, ARememberedPrinterThatIsGoneGivesWayToTheDefaultWithANotice) {
    // sold-off is not a queue on the server, so the setup falls back to the default queue and says
    // so.
    PrintSetupDialog page{settingsWithPrinter("sold-off")};
    EXPECT_EQ(page.printer().queueName(), "labpdf");
    EXPECT_EQ(page.printerNotice(),
              "The printer \"sold-off\" is no longer installed; the report goes to \"labpdf\".");
    // The operator's choice is kept for when that printer comes back.
    ProfileDocument ini;
    page.writeSettings(ini);
    EXPECT_EQ(ini.readString(PageSetupKeys::kSection, PageSetupKeys::kPrinter, {}), "sold-off");
}

TEST_F(CupsPrinting, TheProgramStartsSayingWhichPrinterStandsInForOneThatIsGone) {
    // The settings file is written with CRLF line ends before AppWindows reads it from the program
    // directory; the notice then shows in the main window's status bar.
    dir.writeIni("[Page setup]\r\nPrinter=sold-off\r\n");
    AppWindows windows{dir.path()};
    EXPECT_EQ(windows.printSetupDialog()->printer().queueName(), "labpdf");
    EXPECT_EQ(windows.mainWindow->statusBar()->currentMessage(),
              "The printer \"sold-off\" is no longer installed; the report goes to \"labpdf\".");
}

TEST_F(CupsPrinting, AJobOnAQueueHoldsThePageThePdfFileAndThePreviewHold) {
    // The same report to a PDF file, as without a printer.
    PrintSetupDialog filePage{ProfileDocument{}};
    // The PDF file route asks for a file name; answering report.pdf gives the page that the
    // queue's output is compared with.
    filePage.printer().selectPdfFile();
    const QString file = dir.filePath("report.pdf");
    filePage.printer().askFileName = [&](const QString&, QWidget*) { return file; };
    ASSERT_EQ(print(filePage).outcome, PrintResult::Printed);

    PrintSetupDialog page{ProfileDocument{}};
    ASSERT_NO_FATAL_FAILURE(choose(page, "second"));
    // Removing the queue's earlier output first makes the existence check below about this job
    // only.
    QFile::remove(server->pdfOf("second"));
    const PrintResult job = print(page);
    ASSERT_EQ(job.outcome, PrintResult::Printed) << job.error.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(queueJobState("second", job.jobId), QueueJobState::Completed);
    const QString printed = server->pdfOf("second");
    ASSERT_TRUE(QFile::exists(printed)) << server->errorLog().toStdString();

    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains("Platinum disc, 0.5 M H2SO4")) << text.toStdString();
    // The queue's page must read word for word like the file's page, and differ from it by at most
    // 8 stray ink pixels at 50 dpi.
    EXPECT_EQ(text, pdfText(file));
    const QImage printedPage = pdfPage(printed);
    ASSERT_FALSE(printedPage.isNull());
    const int differing = strayInk(printedPage, pdfPage(file));
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 8);

    // "Preview..." draws the page at the printer's page and resolution: one
    // page, and drawn into a PDF of that page it is the printed one.
    const QString previewed = dir.filePath("preview.pdf");
    int pages = 0;
    page.previewSource = [this] { return source; };
    // runPreview replaces showing the dialog. It rebuilds the preview, records its page count,
    // then has the dialog paint into a PDF with the printer's resolution and page layout, so that
    // PDF can be compared with the printed page.
    page.runPreview = [&](QPrintPreviewDialog& preview) {
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        widget->updatePreview();
        pages = widget->pageCount();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(previewed);
        pdf.setResolution(page.printer().printer().resolution());
        pdf.setPageLayout(page.printer().printer().pageLayout());
        emit preview.paintRequested(&pdf);
    };
    page.previewButton->click();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(pdfText(previewed), text);
    const int previewDiffering = strayInk(printedPage, pdfPage(previewed));
    EXPECT_GE(previewDiffering, 0);
    EXPECT_LE(previewDiffering, 8);
}

TEST_F(CupsPrinting, EachFaultIsNamedAndNothingIsLeftToPrint) {
    // A third queue is added for the case that deletes it, so labpdf and second stay installed for
    // the other cases and tests.
    require(server->addPdfQueue("doomed", &serverProblem), serverProblem);
    struct Case {
        const char* what;
        const char* queue;
        std::function<void()> before;
        const char* message; // empty: cancelled by the operator, no message
        std::function<void()> after;
    };
    QString why;
    // tool makes a step that runs one server command-line tool with fixed arguments and fails the
    // test with the tool's reason; why is shared by reference, while name and arguments are copied
    // into the step.
    const auto tool = [&](const char* name, QStringList arguments) {
        return [&why, name, arguments] {
            require(server->run(QString::fromLatin1(name), arguments, &why), why);
        };
    };
    // Cases run in order, and each after step undoes its before step where needed. Queues are
    // enabled or accepting again, and the stopped server is started again, so the last case prints
    // through a working server.
    const std::vector<Case> cases = {
        {"stopped queue", "labpdf", tool("cupsdisable", {"-r", "Out of paper", "labpdf"}),
         "The printer \"labpdf\" is stopped (Out of paper). Nothing was sent to it.",
         tool("cupsenable", {"labpdf"})},
        {"rejecting queue", "labpdf", tool("cupsreject", {"-r", "Toner change", "labpdf"}),
         "The printer \"labpdf\" does not accept jobs (Toner change). Nothing was sent to it.",
         tool("cupsaccept", {"labpdf"})},
        {"printer removed after the setup", "doomed", tool("lpadmin", {"-x", "doomed"}),
         "The printer \"doomed\" is no longer installed on the print server.", [] {}},
        {"server gone", "second", [] { server->stop(); },
         "The printer \"second\" cannot be reached: the print server does not answer (",
         [&] {
             // With no printer at all the report goes to a PDF file, as ever.
             PrintSetupDialog none{ProfileDocument{}};
             // With the server stopped no queue is listed, only the PDF file entry, and printing
             // to a file still works.
             EXPECT_EQ(itemTexts(none.printerBox), QStringList{"PDF file (no printer)"});
             const QString file = dir.filePath("fallback.pdf");
             none.printer().askFileName = [&](const QString&, QWidget*) { return file; };
             EXPECT_EQ(print(none).outcome, PrintResult::Printed);
             EXPECT_TRUE(QFile::exists(file));
             // The server is started again here, before the cancelling case that needs it.
             require(server->start(&why), why);
         }},
        {"cancelled from the progress box", "second", [] {}, "", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        PrintSetupDialog page{ProfileDocument{}};
        ASSERT_NO_FATAL_FAILURE(choose(page, c.queue));
        QFile::remove(server->pdfOf(c.queue));
        // An empty expected message marks the case in which the operator cancels.
        const bool cancelling = *c.message == '\0';
        // The operator presses "Cancel" as soon as the server has numbered the job.
        const QMetaObject::Connection pressing =
            cancelling ? QObject::connect(&box, &PrintProgressBox::jobCreated, &box,
                                          [this] { box.cancelButton->click(); })
                       : QMetaObject::Connection();
        // The fault is brought about after the queue was chosen, while the setup still listed it,
        // so the print command itself must find the fault.
        c.before();
        const PrintResult result = print(page);
        // Disconnecting before after() keeps the automatic Cancel out of any printing done in that
        // step.
        QObject::disconnect(pressing);
        c.after();
        EXPECT_FALSE(box.isVisible());
        // No case, fault or cancel, may leave a printed page in its queue's output file.
        EXPECT_FALSE(QFile::exists(server->pdfOf(c.queue)));
        if (cancelling) {
            EXPECT_EQ(result.outcome, PrintResult::Cancelled);
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            // A cancelled job was numbered by the server, which then records it as cancelled.
            EXPECT_GT(result.jobId, 0);
            EXPECT_EQ(queueJobState(c.queue, result.jobId), QueueJobState::Cancelled);
        } else {
            EXPECT_EQ(result.outcome, PrintResult::Failed);
            ASSERT_EQ(errors.size(), 1);
            // Only the start of each message is fixed; in the server-gone case the reason after
            // the opening parenthesis comes from the server or the system.
            EXPECT_TRUE(errors.first().startsWith(QString::fromUtf8(c.message)))
                << errors.first().toStdString();
            // The reason is the server's or the system's, never left out.
            EXPECT_FALSE(errors.first().contains("no reason given"))
                << errors.first().toStdString();
        }
    }
}

TEST_F(CupsPrinting, APrinterThatStopsUnderTheJobKeepsItInItsQueue) {
    PrintSetupDialog page{ProfileDocument{}};
    ASSERT_NO_FATAL_FAILURE(choose(page, "labpdf"));
    QString why;
    // The queue stops once the job has its number, before its page arrives.
    const QMetaObject::Connection stopping =
        QObject::connect(&box, &PrintProgressBox::jobCreated, &box, [&why] {
            // The -r option sets the reason, Paper jam, that the expected message quotes.
            require(server->run("cupsdisable", {"-r", "Paper jam", "labpdf"}, &why), why);
        });
    const PrintResult result = print(page);
    QObject::disconnect(stopping);
    // The job exists before the queue stops, so the result is Waiting, and the server holds the
    // job as Pending.
    EXPECT_EQ(result.outcome, PrintResult::Waiting);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("The printer \"labpdf\" is stopped (Paper jam). The "
                                             "report waits in its queue as job %1 and prints when "
                                             "the printer is started again.")
                                  .arg(result.jobId));
    EXPECT_EQ(queueJobState("labpdf", result.jobId), QueueJobState::Pending);
    // The waiting job is cancelled by its queue-id name and the queue is enabled again, so later
    // tests find labpdf without this job and accepting prints.
    require(server->run("cancel", {QStringLiteral("labpdf-%1").arg(result.jobId)}, &why), why);
    require(server->run("cupsenable", {"labpdf"}, &why), why);
}
