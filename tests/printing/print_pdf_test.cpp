/*
 * Tests printing the report to a PDF file through printReportCommand. The fixture builds a print
 * setup dialog switched to the PDF-file printer. It replaces the file-name prompt with a lambda
 * that records the suggested name and returns `answer`, and fills a small report whose document is
 * cell4.cyc in a temporary directory. Each test sets `answer`, calls print(), and checks the names
 * asked for, the errors collected, the progress box and the files written. The first test reads
 * the PDF back through the external pdftotext tool.
 */
#include "core/profile_file.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "printing/small_report.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct PdfReport : ::testing::Test {
    TempProgramDir dir;
    // Built from an empty profile, so the dialog starts from its default page settings.
    PrintSetupDialog page{ProfileDocument{}};
    PrintProgressBox box;
    MeasurementState m;
    GraphScale scale;
    ReportSource source;
    QStringList errors;
    QStringList asked;
    QString answer;

    void SetUp() override {
        page.printer().selectPdfFile();
        // Stands in for the file dialog so no modal window opens; an empty `answer` plays the user
        // cancelling.
        page.printer().askFileName = [this](const QString& suggested, QWidget*) {
            asked << suggested;
            return answer;
        };
        page.refreshPreview();
        // The document name ends in .cyc, which is why the first test expects cell4.pdf to be
        // suggested.
        fillSmallReport(m, scale, source, dir.filePath("cell4.cyc"));
    }

    void print() {
        // Errors go into `errors` instead of a message box, so each test can assert on them.
        printReportCommand(page, box, source, [this](const QString& e) { errors << e; });
    }
};

} // namespace

TEST_F(PdfReport, PrintsTheReportToTheNamedFile) {
    answer = dir.filePath("report.pdf");
    print();
    // The suggestion is the document's name with .pdf in place of .cyc, in the same folder.
    EXPECT_EQ(asked, QStringList{dir.filePath("cell4.pdf")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(box.isVisible());
    // Though hidden after printing, the box keeps its last text and a full bar.
    EXPECT_EQ(box.statusLabel->text(), "Info text...");
    EXPECT_EQ(box.progressBar->value(), 100);

    QProcess pdftotext;
    // "-" sends the text to standard output; the test needs pdftotext on the PATH and waits at
    // most ten seconds.
    pdftotext.start("pdftotext", {"-layout", answer, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(10000));
    ASSERT_EQ(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* line : {"Morvane", "File: cell4.cyc", "Date & Time: 2024-03-01 09:30:00",
                             "Platinum disc, 0.5 M H2SO4", "Potential min: -100 mV",
                             "Potential max: 1000 mV", "Sweep speed: 50 mV/s",
                             "Potential step: 2 mV", "Number of cycles: 1", "Signal damping: 0 %",
                             "Capacitance axis: 0 .. 100 nF", "Potential axis: -100 .. 1000 mV"}) {
        // pdftotext may render the two blanks after a label as one or two.
        QString found = text;
        // The expected lines carry one blank after a label, so "Potential min:  -100 mV" becomes
        // "Potential min: -100 mV" before the search.
        found.replace(QRegularExpression(" +"), " ");
        EXPECT_TRUE(found.contains(QString::fromLatin1(line))) << line << "\n"
                                                               << text.toStdString();
    }
    // The title comes before the file line, the file line before the parameters.
    EXPECT_LT(text.indexOf("Morvane"), text.indexOf("File:"));
    EXPECT_LT(text.indexOf("File:"), text.indexOf("Potential min:"));
}

TEST_F(PdfReport, NoFileNameNothingPrinted) {
    answer.clear();
    print();
    // Even a cancelled prompt is asked exactly once.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
}

// The file is asked for before the progress box shows, and a name typed
// without an extension is a PDF file all the same.
TEST_F(PdfReport, NameWithoutExtensionGetsPdfAndTheBoxWaitsForTheDialog) {
    answer = dir.filePath("cell4 report");
    // Starts true so that the check fails if the prompt is never called.
    bool boxShownWhileAsked = true;
    page.printer().askFileName = [&](const QString& suggested, QWidget*) {
        asked << suggested;
        boxShownWhileAsked = box.isVisible();
        return answer;
    };
    print();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(boxShownWhileAsked);
    EXPECT_TRUE(QFile::exists(dir.filePath("cell4 report.pdf")));
    // Only the name with .pdf appended exists, not the bare name that was typed.
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(PdfReport, WithoutADocumentTheSuggestedNameLiesInAFolderOfTheUser) {
    // With no document name there is no folder to suggest beside it.
    source.documentFileName.clear();
    answer.clear();
    print();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(QDir::isAbsolutePath(asked[0])) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("/report.pdf"))) << asked[0].toStdString();
}

TEST_F(PdfReport, UnwritableFileIsReportedAndTheBoxHidden) {
    // The parent folder does not exist, so writing must fail and the error must name the path.
    answer = dir.filePath("missing-folder/report.pdf");
    print();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("missing-folder")) << errors[0].toStdString();
    EXPECT_FALSE(box.isVisible());
}
