/*
 * Drives the print command of the full window set in a fresh program folder. The prompts are
 * replaced by a recorder, and the printer's file-name question is stubbed so output goes to one
 * PDF. The print setup dialog is answered by a queued click, and the resulting PDF is inspected
 * with pdfinfo and pdftotext. The last test writes page settings, closes the windows and builds
 * new ones on the same folder to check that the settings are read back.
 */
#include "app/app_windows.h"
#include "app/graph_panel.h"
#include "app/main_window.h"
#include "app/main_window_actions.h"
#include "graph/graph_colors_dialog.h"
#include "measurement/measurement.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "support/measurement_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Returns standard output only; a missing tool or a 10 s timeout gives an empty or partial string,
// so the checks that follow fail instead of crashing.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program in a fresh directory, printing to PDF files it names itself.
struct Program {
    // Declared before `windows`, which is built from its path, so member order matters here.
    TempProgramDir dir;
    AppWindows windows{dir.path()};
    MainWindow& main = *windows.mainWindow;
    PrintSetupDialog& page = *windows.printSetupDialog;
    // The unique_ptr is moved into the main window; this pointer keeps access to the recorded
    // errors.
    RecordingPrompts* prompts = nullptr;
    // Each file name the printer suggested, one per print.
    QStringList asked;

    Program() {
        auto p = std::make_unique<RecordingPrompts>();
        prompts = p.get();
        main.setPrompts(std::move(p));
        page.printer().selectPdfFile();
        // Always answers with the same file, so a second print in one test overwrites the first
        // PDF, which the analysis test relies on.
        page.printer().askFileName = [this](const QString& suggested, QWidget*) {
            asked << suggested;
            return dir.filePath("report.pdf");
        };
    }

    // Answers the print setup dialog with `button` once it is shown.
    void answerPageWith(QPushButton* button) {
        // The timer fires only once an event loop runs, so the click lands while the print command
        // is waiting on the dialog; the check confirms the dialog is shown at that moment.
        QTimer::singleShot(0, &page, [this, button] {
            EXPECT_TRUE(page.isVisible());
            button->click();
        });
    }
};

} // namespace

TEST(PrintCommand, ToolButtonPrintsTheReportTitledWithTheCaption) {
    Program p;
    p.main.graphPanel()->descriptionEdit->setPlainText("Steel in 0.1 M NaCl\nsecond line");
    p.page.topMarginEdit->setText("3.0");
    p.answerPageWith(p.page.printButton);
    // By the time click() returns, printing has finished and the PDF is on disk.
    p.main.windowActions()->printButton->click();
    EXPECT_EQ(p.asked.size(), 1);
    EXPECT_TRUE(p.prompts->errors.isEmpty());
    EXPECT_FALSE(p.windows.printProgressBox->isVisible());

    const QString pdf = p.dir.filePath("report.pdf");
    QString title;
    // mid(6) drops the "Title:" label before trimming the padding.
    for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Title:"))
            title = line.mid(6).trimmed();
    EXPECT_EQ(title, p.main.caption());
    // pdftotext writes the two blanks after a label as one.
    const QString text = run("pdftotext", {pdf, "-"});
    for (const char* line : {"Morvane", "File:", "Date & Time:", "Steel in 0.1 M NaCl",
                             "second line", "Sweep speed: 100 mV/s", "Number of cycles: 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

// "Include analysis", off until checked, adds the results of the cycle
// shown under the graph, and the report stays one page.
TEST(PrintCommand, IncludeAnalysisAddsTheCyclesResultsOnTheOnePage) {
    Program p;
    p.main.findChild<Measurement*>()->load(finishedRun(1, 0.5, 0.01), {});
    const QString pdf = p.dir.filePath("report.pdf");
    EXPECT_FALSE(p.page.includeAnalysisCheck->isChecked());
    p.answerPageWith(p.page.printButton);
    p.main.windowActions()->printAction->trigger();
    // Printed with the box still unchecked, so no analysis text may appear.
    EXPECT_FALSE(run("pdftotext", {pdf, "-"}).contains("Forward branch"));

    p.page.includeAnalysisCheck->setChecked(true);
    p.answerPageWith(p.page.printButton);
    p.main.windowActions()->printAction->trigger();
    EXPECT_TRUE(p.prompts->errors.isEmpty());
    const QString text = run("pdftotext", {pdf, "-"});
    for (const char* words :
         {"Cycle 1: inputs:", "Forward branch:", "Reverse branch:", "E_min", "Temperature"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(words))) << words << "\n"
                                                               << text.toStdString();
    // The axis label comes before the analysis text, so the results follow the graph in reading
    // order.
    EXPECT_LT(text.indexOf("E / mV"), text.indexOf("Forward branch:"));
    // "Pages:" followed by spaces and exactly 1 means the added results did not spill onto a
    // second page.
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages: +1\n")));
}

TEST(PrintCommand, CancelPrintsNothing) {
    Program p;
    p.answerPageWith(p.page.cancelButton);
    p.main.windowActions()->printAction->trigger();
    // Cancelling before the file-name question means no name was asked for and no file was made.
    EXPECT_TRUE(p.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(p.dir.filePath("report.pdf")));
}

TEST(PrintCommand, PageSettingsComeBackAfterARestart) {
    TempProgramDir dir;
    {
        // The inner scope destroys these windows after close(), so the second AppWindows reads
        // only what was persisted in `dir`.
        AppWindows windows(dir.path());
        windows.mainWindow->setPrompts(std::make_unique<RecordingPrompts>());
        PrintSetupDialog& page = *windows.printSetupDialog;
        page.orientationGroup->button(1)->click();
        page.leftMarginEdit->setText("1.5");
        page.lineWidthEdit->setValue(4);
        // The check starts checked, so one click leaves it off, which is what the restart must
        // bring back.
        page.gridCheck->click();
        // Stubs replace the colour and font dialogs; the font stub returns true so its choice is
        // accepted.
        page.pickColor = [](const QColor&, QWidget*) { return QColor(Qt::darkRed); };
        page.pickCurveColor();
        page.pickFont = [](QFont& font, QColor& color, QWidget*) {
            font = QFont("DejaVu Serif", 14);
            font.setBold(true);
            color = Qt::darkBlue;
            return true;
        };
        page.fontButton->click();
        windows.mainWindow->close();
    }
    AppWindows windows(dir.path());
    PrintSetupDialog& page = *windows.printSetupDialog;
    EXPECT_EQ(page.orientationGroup->itemIndex(), 1);
    EXPECT_EQ(page.leftMarginEdit->text(), "1.5");
    EXPECT_EQ(page.lineWidthEdit->value(), 4);
    EXPECT_FALSE(page.gridCheck->isChecked());
    EXPECT_EQ(page.curveColor(), QColor(Qt::darkRed));
    EXPECT_EQ(page.reportFont().family(), "DejaVu Serif");
    EXPECT_EQ(page.reportFont().pointSize(), 14);
    EXPECT_TRUE(page.reportFont().bold());
    EXPECT_EQ(page.reportFontColor(), QColor(Qt::darkBlue));
}
