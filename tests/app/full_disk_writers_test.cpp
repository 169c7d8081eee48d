// Every writer of the program over an existing file on a disk with no room
// left: the operator is told once, in the same words, which file and why,
// and the old file keeps every byte.

#include "app/app_windows.h"
#include "app/graph_commands.h"
#include "app/main_window.h"
#include "files/data_view_dialog.h"
#include "files/document_commands.h"
#include "files/file_test_support.h"
#include "printing/print_command.h"
#include "printing/print_progress_box.h"
#include "printing/print_setup_dialog.h"
#include "printing/report_printer.h"
#include "support/recording_prompts.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct Program {
    TempProgramDir dir;
    RecordingPrompts seen;
    std::unique_ptr<AppWindows> windows;
    MainWindow* w = nullptr;

    Program() {
        dir.writeIni("[Setup]\r\nP min=-50\r\n");
        windows = std::make_unique<AppWindows>(dir.path());
        w = windows->mainWindow;
        w->setPrompts(std::make_unique<ForwardingPrompts>(seen));
        windows->dataViewDialog->setPrompts(std::make_unique<ForwardingPrompts>(seen));
    }
    // Queues one answer for the next save-file question: the path and a filter index. For the same
    // exportGraph call, 0 gives graph.png and 1 gives graph.svg.
    void chooseSaveFile(const QString& path, int filter) {
        seen.saveChoices.push_back({path, filter});
    }
};

// One test case. `name` becomes the test name's suffix, and `write` drives the program until it
// tries to write `path`.
struct Writer {
    const char* name;
    const char* fileName; // empty: the settings file
    void (*write)(Program& p, const QString& path);
};

class FullDiskWriters : public testing::TestWithParam<Writer> {};

TEST_P(FullDiskWriters, SayWhyOnceAndKeepTheOldFile) {
    const Writer c = GetParam();
    Program p;
    // With an empty fileName the target is the settings file. Otherwise it is a file of that name
    // in the program folder.
    const QString path = *c.fileName ? p.dir.filePath(c.fileName) : p.dir.iniPath();
    // A named file first gets a fixed 11-byte content. The settings file keeps whatever the folder
    // holds at this point.
    const QByteArray old = *c.fileName ? QByteArray("old bytes\r\n") : p.dir.readIni();
    if (*c.fileName) {
        ASSERT_TRUE(writeFileBytes(path, old));
    }
    {
        // Room for less than any writer writes; the limit holds for the
        // writers' own threads too.
        FileSizeLimit full(16);
        // If the limit cannot be set, the test stops here, before any writer runs.
        ASSERT_TRUE(full.set());
        c.write(p, path);
    }
    // Destroying the windows before the checks means anything reported while the program ends is
    // counted too. `seen` is a member of `p`, so it is still alive to receive it.
    p.windows.reset(); // the end of the program says nothing more
    // Exactly one message is allowed. Joining all of them into the failure text shows any extras.
    ASSERT_EQ(p.seen.errors.size(), 1) << p.seen.errors.join('\n').toStdString();
    // EFBIG is the errno for a file too large. The path is shown with the platform's separators.
    EXPECT_EQ(p.seen.errors[0], "Unable to write to " + QDir::toNativeSeparators(path) + "\n" +
                                    qt_error_string(EFBIG));
    EXPECT_EQ(fileBytes(path), old);
    // No temporary file is left either.
    QStringList expected{"morvane.ini"};
    if (*c.fileName)
        expected << c.fileName;
    expected.sort();
    // Hidden files are listed too, so a dot-named temporary would show up. `expected` is sorted so
    // its order matches the name-sorted listing.
    EXPECT_EQ(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllSeven, FullDiskWriters,
    testing::Values(Writer{"MeasurementFile", "run.cyc",
                           [](Program& p, const QString& path) {
                               // The filter chooses the format. TextExport below calls the same
                               // saveAs with kTextFilter.
                               p.chooseSaveFile(path, DocumentCommands::kDataFilter);
                               p.w->saveAs();
                           }},
                    Writer{"TextExport", "run.txt",
                           [](Program& p, const QString& path) {
                               p.chooseSaveFile(path, DocumentCommands::kTextFilter);
                               p.w->saveAs();
                           }},
                    Writer{"DataViewFile", "data.txt",
                           [](Program& p, const QString& path) {
                               p.chooseSaveFile(path, 0);
                               p.windows->dataViewDialog->refresh();
                               p.windows->dataViewDialog->writeDataToFile();
                           }},
                    Writer{"PngPicture", "graph.png",
                           [](Program& p, const QString& path) {
                               p.chooseSaveFile(path, 0);
                               p.w->graphCommands()->exportGraph();
                           }},
                    Writer{"SvgPicture", "graph.svg",
                           [](Program& p, const QString& path) {
                               p.chooseSaveFile(path, 1);
                               p.w->graphCommands()->exportGraph();
                           }},
                    Writer{"PdfReport", "report.pdf",
                           [](Program& p, const QString& path) {
                               PrintSetupDialog& page = *p.windows->printSetupDialog;
                               // The printer is switched to PDF output. Its file-name question is
                               // replaced by a lambda that ignores both arguments and returns
                               // `path`, so no dialog appears.
                               page.printer().selectPdfFile();
                               page.printer().askFileName = [path](const QString&, QWidget*) {
                                   return path;
                               };
                               ReportSource source;
                               source.measurement = &p.w->measurement();
                               // `source.scale` points at this local copy, which lives only until
                               // the lambda returns.
                               GraphScale scale = p.w->scale();
                               source.scale = &scale;
                               source.caption = p.w->windowTitle();
                               // The error callback feeds the same `seen.showError`, so a print
                               // failure counts like the other writers' messages.
                               printReportCommand(
                                   page, *p.windows->printProgressBox, source,
                                   [&p](const QString& e) { p.seen.showError({}, e); });
                           }},
                    Writer{"Settings", "", [](Program& p, const QString&) { p.w->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
