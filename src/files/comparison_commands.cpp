/*
 * Implements the comparison commands. A file is chosen through the window's prompts, then read and
 * parsed by a background call with the same loader Open uses. Its measurement is added to the held
 * ComparisonSet, after which the window's `changed` callback asks for a redraw. Both adding paths
 * first check the set against its limit, so a full set shows one error and neither opens a dialog
 * nor reads. `changed` may be empty, so it is checked before each call.
 */
#include "files/comparison_commands.h"

#include "core/atomic_file.h"
#include "core/background_call.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QFileInfo>

ComparisonRead readComparisonFile(const QString& path, const LoadBase& base) {
    ComparisonRead r;
    // On a read failure, `measurement` stays empty and the message is already in r.error.
    std::optional<QByteArray> bytes = readWholeFile(path, &r.error);
    if (!bytes)
        return r;
    const MeasurementFileContents contents = parseMeasurementFile(std::move(*bytes));
    LoadOutcome outcome = loadMeasurementFile(contents, base);
    // The loader's reason goes on a line below "Cannot open <path>". The DocumentCommands
    // translation context keeps the words the same as Open's.
    if (!outcome.loaded) {
        r.error = QCoreApplication::translate("DocumentCommands", "Cannot open %1")
                      .arg(QFileInfo(path).filePath()) +
                  QStringLiteral("\n") + outcome.error;
        return r;
    }
    // Only the measurement state is kept; the rest of the loaded outcome is dropped.
    r.measurement = std::move(outcome.loaded->state);
    return r;
}

ComparisonCommands::ComparisonCommands(ComparisonWindow window) : window_(std::move(window)) {}

// Returns true after the message has been shown, so callers stop at once.
bool ComparisonCommands::refuseWhenFull() {
    if (!set_.full())
        return false;
    window_.prompts().showError(
        window_.caption(),
        QCoreApplication::translate("ComparisonCommands",
                                    "At most %1 measurements can be compared at once. Remove "
                                    "comparisons to compare others.")
            .arg(kMaxComparisons));
    return true;
}

void ComparisonCommands::compareWithFile() {
    if (refuseWhenFull())
        return;
    FileDialogRequest request;
    request.caption = QCoreApplication::translate("ComparisonCommands", "Compare with file");
    request.filters = {QCoreApplication::translate("DocumentCommands", "Data Files (*.cyc)"),
                       QCoreApplication::translate("DocumentCommands", "All Files (*)")};
    request.defaultSuffixes = {QStringLiteral(".cyc"), QString()};
    request.directory = window_.initialDirectory();
    const auto choice = window_.prompts().chooseOpenFile(request);
    // A cancelled dialog, or an empty path, does nothing.
    if (!choice || choice->path.isEmpty())
        return;
    compareFile(choice->path);
}

bool ComparisonCommands::compareFile(const QString& path) {
    if (refuseWhenFull())
        return false;
    // Read on a thread of its own, as Open reads, so that a large file or a
    // slow disk keeps the window painting and a run going on storing.
    const LoadBase base = window_.loadBase();
    // Capturing `path` and `base` by reference holds because runInBackground returns the read's
    // result: the call has finished before either goes out of scope.
    ComparisonRead read =
        runInBackground([&path, &base] { return readComparisonFile(path, base); });
    if (!read.measurement) {
        window_.prompts().showError(window_.caption(), read.error);
        return false;
    }
    // The comparison is named by the file's name without its folder.
    set_.add(QFileInfo(path).fileName(), std::move(*read.measurement));
    if (window_.changed)
        window_.changed();
    return true;
}

void ComparisonCommands::removeComparisons() {
    // With nothing to remove, no redraw is asked for.
    if (set_.empty())
        return;
    set_.clear();
    if (window_.changed)
        window_.changed();
}
