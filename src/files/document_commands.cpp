#include "files/document_commands.h"

#include "core/background_call.h"
#include "files/atomic_file.h"
#include "files/run_journal.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kProduct = QStringLiteral("Morvane");

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

QString skippedText(long long skipped) {
    return skipped == 0   ? QString()
           : skipped == 1 ? QStringLiteral("1 value skipped")
                          : QStringLiteral("%1 values skipped").arg(skipped);
}

// Marks a file command busy while it lives.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = before_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
    bool before_;
};

// Lets the window paint the status just set before a long step begins;
// keyboard and mouse wait.
void paintStatusNow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QString documentCaption(const QString& path) {
    if (path.isEmpty())
        return kProduct;
    return kProduct + QStringLiteral(" [") + QFileInfo(path).fileName() + u']';
}

DocumentCommands::DocumentCommands(DocumentWindow& window, std::function<UserPrompts&()> prompts)
    : window_(window), prompts_(std::move(prompts)) {}

template <class Work> auto DocumentCommands::fileWork(Work&& work) {
    const BusyScope busy(busy_);
    return runInBackground(std::forward<Work>(work));
}

QString DocumentCommands::caption() const {
    return documentCaption(window_.documentFileName());
}

bool DocumentCommands::confirmUnsavedData() {
    if (window_.measurement().DataSaved)
        return true;
    switch (prompts_().askYesNoCancel(caption(), QStringLiteral("Data not saved. Save?"))) {
    case QMessageBox::Yes: {
        // The operator may decline in the save dialog; a write that failed
        // is no such decision, and the data must not go with it.
        const SaveOutcome outcome = saveCommand(false);
        if (outcome == SaveOutcome::Failed)
            return false;
        // Unsaved data the operator did not drop: their journal stays for
        // the next start.
        if (outcome != SaveOutcome::Written && protection_)
            protection_->measurementLeft();
        return true;
    }
    case QMessageBox::No:
        if (protection_)
            protection_->measurementDropped();
        return true;
    default:
        return false;
    }
}

DocumentCommands::Extent DocumentCommands::extent() {
    const MeasurementState& m = window_.measurement();
    return {m.CycleIndex, m.PointIndex, m.StartTimeText};
}

bool DocumentCommands::confirmClose() {
    // A close asked for while a file is written waits for the next request.
    if (busy_)
        return false;
    if (window_.measurement().DataSaved)
        return true;
    if (leaveAgreed_ && *leaveAgreed_ == extent())
        return true;
    if (!confirmUnsavedData())
        return false;
    leaveAgreed_ = extent();
    return true;
}

void DocumentCommands::newDocument() {
    if (!confirmUnsavedData())
        return;
    // A run would go on storing into a measurement that no longer counts it.
    if (window_.runInProgress())
        window_.stopRun();
    MeasurementState& m = window_.measurement();
    m.PointIndex = 0;
    m.CycleIndex = 0;
    m.DataSaved = false;
    m.NewData = true;
    m.StartTimeText.clear();
    m.QuietTime = 0;
    window_.setDocumentFileName(QString());
    window_.measurementCleared();
    window_.setCaption(kProduct);
}

void DocumentCommands::open() {
    FileDialogRequest request;
    request.caption = QStringLiteral("Open");
    request.filters = {QStringLiteral("Data Files (*.cyc)"), QStringLiteral("All Files (*)")};
    request.defaultSuffixes = {QStringLiteral(".cyc"), QString()};
    request.directory = window_.initialDirectory();
    const auto choice = prompts_().chooseOpenFile(request);
    if (!choice || choice->path.isEmpty())
        return;
    openFile(choice->path);
}

bool DocumentCommands::openFile(const QString& path) {
    // Asked once the file is chosen, so that a run going on while the
    // dialog was open has its last points in the question and in the save.
    if (!confirmUnsavedData())
        return false;
    if (window_.runInProgress())
        window_.stopRun();

    const QString saved = window_.statusText();
    window_.setStatusText(QStringLiteral("Loading"));
    // The whole file is read and checked before anything changes, so that a
    // failed open leaves the measurement as it was.
    QString error;
    std::optional<long long> skipped;
    auto contents = fileWork([&]() -> std::optional<MeasurementFileContents> {
        auto bytes = readWholeFile(path, &error);
        if (!bytes)
            return std::nullopt;
        return parseMeasurementFile(std::move(*bytes));
    });
    if (contents) {
        skipped = loadIntoWindow(*contents, error);
        if (!skipped)
            error = QStringLiteral("Cannot open ") + QFileInfo(path).filePath() +
                    QStringLiteral("\n") + error;
    }
    if (!skipped) {
        window_.setStatusText(saved);
        prompts_().showError(caption(), error);
        return false;
    }

    MeasurementState& m = window_.measurement();
    m.DataSaved = true;
    m.NewData = false;
    window_.setStatusText(skippedText(*skipped));
    window_.measurementLoaded();
    window_.setDocumentFileName(path);
    window_.setCaption(documentCaption(path));
    window_.setInitialDirectory(folderOf(path));
    window_.measurementFileUsed(path);
    return true;
}

std::optional<long long> DocumentCommands::loadIntoWindow(const MeasurementFileContents& contents,
                                                          QString& error) {
    LoadOutcome outcome = loadMeasurementFile(contents, window_.loadBase());
    if (!outcome.loaded) {
        error = outcome.error;
        return std::nullopt;
    }
    const long long skipped = outcome.loaded->skippedValues;
    window_.applyLoadedFile(contents, std::move(*outcome.loaded));
    return skipped;
}

bool DocumentCommands::openRecovered(const MeasurementFileContents& journal,
                                     const QString& journalPath) {
    if (!confirmUnsavedData())
        return false;
    if (window_.runInProgress())
        window_.stopRun();
    QString error;
    const auto skipped = loadIntoWindow(journal, error);
    if (!skipped) {
        prompts_().showError(caption(), QStringLiteral("Cannot recover ") +
                                            QFileInfo(journalPath).filePath() +
                                            QStringLiteral("\n") + error);
        return false;
    }
    // Recovered data belong to no file and still need saving.
    MeasurementState& m = window_.measurement();
    m.DataSaved = false;
    m.NewData = true;
    window_.setStatusText(skippedText(*skipped));
    window_.measurementLoaded();
    window_.setDocumentFileName(QString());
    window_.setCaption(kProduct);
    return true;
}

bool DocumentCommands::save() {
    return saveCommand(false) == SaveOutcome::Written;
}

bool DocumentCommands::saveAs() {
    return saveCommand(true) == SaveOutcome::Written;
}

DocumentCommands::SaveOutcome DocumentCommands::saveCommand(bool alwaysAsk) {
    MeasurementState& m = window_.measurement();
    const QString current = window_.documentFileName();
    if (m.DataSaved || (alwaysAsk && !current.isEmpty()))
        saveDialogFileName = current;

    QString path = saveDialogFileName;
    if (m.NewData || alwaysAsk || path.isEmpty()) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Save As");
        request.filters = {QStringLiteral("Data Files (*.cyc)"),
                           QStringLiteral("Text Files (*.txt)")};
        request.selectedFilter = saveDialogFilter;
        request.defaultSuffixes = {QStringLiteral(".cyc"), QStringLiteral(".txt")};
        request.directory = window_.initialDirectory();
        request.fileName = saveDialogFileName;
        request.confirmOverwrite = true;
        const auto choice = prompts_().chooseSaveFile(request);
        if (!choice || choice->path.isEmpty())
            return SaveOutcome::Cancelled;
        saveDialogFileName = path = choice->path;
        saveDialogFilter = choice->filterIndex;
        if (saveDialogFilter == kTextFilter) {
            // A text export: the measurement still counts as unsaved.
            return FileWriteText(path) ? SaveOutcome::Exported : SaveOutcome::Failed;
        }
    }

    const QString saved = window_.statusText();
    const BusyScope busy(busy_);
    window_.setStatusText(QStringLiteral("Saving"));
    paintStatusNow();
    // While no run goes on the file is made and written on a thread of its
    // own. During a run it is made and written here, the run's points
    // waiting for the window until it is done, so that the data count as
    // saved exactly as far as the file holds them.
    const Extent inFile = extent();
    const bool written = writeFile(path, window_.measurementFileWork(), false);
    window_.setStatusText(saved);
    if (!written)
        return SaveOutcome::Failed;
    // Points stored while the file was written are not in it.
    m.DataSaved = extent() == inFile;
    m.NewData = false;
    if (protection_)
        protection_->measurementSaved();
    window_.setDocumentFileName(path);
    window_.setCaption(documentCaption(path));
    window_.setInitialDirectory(folderOf(path));
    window_.measurementFileUsed(path);
    return SaveOutcome::Written;
}

bool DocumentCommands::FileWriteText(const QString& path) {
    const QString saved = window_.statusText();
    const BusyScope busy(busy_);
    window_.setStatusText(QStringLiteral("Writing"));
    paintStatusNow();
    const bool written = writeFile(path, window_.textExportWork(), true);
    window_.setStatusText(saved);
    return written;
}

void DocumentCommands::exit() {
    // The close that follows finds the question answered.
    if (!confirmClose())
        return;
    window_.closeWindow();
}

bool DocumentCommands::writeFile(const QString& path, const std::function<QByteArray()>& contents,
                                 bool writeAsideDuringRun) {
    QString error;
    bool written = false;
    if (!window_.runInProgress()) {
        written = fileWork([&] { return replaceFile(path, contents(), &error); });
    } else {
        const QByteArray bytes = contents();
        const auto write = [&] { return replaceFile(path, bytes, &error); };
        written = writeAsideDuringRun ? fileWork(write) : write();
    }
    if (written)
        return true;
    prompts_().showError(caption(), error);
    return false;
}
