#include "files/document_commands.h"

#include "core/atomic_file.h"
#include "core/background_call.h"
#include "files/csv_export.h"
#include "files/json_export.h"
#include "files/run_journal.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <future>
#include <thread>

namespace {

const QString kProduct = QStringLiteral("Morvane");

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The status text while a save is under way; a finished background save
// clears the status only while it still says so.
QString savingStatus() {
    return QCoreApplication::translate("DocumentCommands", "Saving");
}

QString skippedText(long long skipped) {
    return skipped == 0 ? QString()
           : skipped == 1
               ? QCoreApplication::translate("DocumentCommands", "1 value skipped")
               : QCoreApplication::translate("DocumentCommands", "%1 values skipped").arg(skipped);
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

// A save written on a thread of its own: the snapshot of the measurement
// it holds, and when it is done.
struct DocumentCommands::BackgroundSave {
    QString path;
    Extent extent;
    quint64 order = 0;
    quint64 measurement = 0;
    std::shared_future<void> written;
    std::thread thread;
};

QString runFileName(const QDateTime& start) {
    return start.toString(QStringLiteral("yyyy-MM-dd HHmm")) + QStringLiteral(".cyc");
}

DocumentCommands::DocumentCommands(DocumentWindow& window, std::function<UserPrompts&()> prompts)
    : window_(window), prompts_(std::move(prompts)), receiver_(std::make_unique<QObject>()) {}

DocumentCommands::~DocumentCommands() {
    // The bytes reach the disk before the program ends; the ends posted
    // meanwhile go with the receiver.
    for (auto& save : backgroundSaves_)
        save->thread.join();
    receiver_.reset();
}

template <class Work> auto DocumentCommands::fileWork(Work&& work) {
    const BusyScope busy(busy_);
    return runInBackground(std::forward<Work>(work));
}

QString DocumentCommands::caption() const {
    return documentCaption(window_.documentFileName());
}

bool DocumentCommands::confirmUnsavedData() {
    // Data saved during a run going on: the points the run still finishes
    // are stored before anything is decided, and may need the question.
    if (window_.measurement().dataSaved() && window_.runInProgress())
        window_.stopRun();
    // The caller goes on to replace the measurement.
    ++measurementNumber_;
    if (window_.measurement().dataSaved())
        return true;
    switch (prompts_().askYesNoCancel(
        caption(), QCoreApplication::translate("DocumentCommands", "Data not saved. Save?"))) {
    case QMessageBox::Yes: {
        // The answer leaves the measurement: a run going on stops first, so
        // that the file holds every point it finished and its journal goes
        // with the save.
        if (window_.runInProgress())
            window_.stopRun();
        // The operator may decline in the save dialog; a write that failed
        // is no such decision, and the data must not go with it.
        const SaveOutcome outcome = saveCommand(false);
        if (outcome == SaveOutcome::Failed) {
            --measurementNumber_;
            return false;
        }
        // Unsaved data the operator did not drop: their journal stays for
        // the next start.
        if (outcome != SaveOutcome::Written && protection_)
            protection_->measurementLeft();
        return true;
    }
    case QMessageBox::No:
        if (window_.runInProgress())
            window_.stopRun();
        if (protection_)
            protection_->measurementDropped();
        return true;
    default:
        --measurementNumber_;
        return false;
    }
}

DocumentCommands::Extent DocumentCommands::extent() {
    const Measurement& m = window_.measurement();
    return {m.cycleIndex(), m.pointIndex(), m.startTimeText()};
}

bool DocumentCommands::confirmClose() {
    // A save in the background reaches the disk first: the close comes
    // back once it is done, and asks then about whatever it left unsaved.
    if (!backgroundSaves_.empty()) {
        closeWhenSaved_ = true;
        window_.setStatusText(savingStatus());
        return false;
    }
    // A close asked for while a file is written waits for the next request.
    if (busy_)
        return false;
    if (!window_.measurement().dataSaved() && leaveAgreed_ && *leaveAgreed_ == extent())
        return true;
    if (!confirmUnsavedData())
        return false;
    // Data left unsaved (No, or the save dialog cancelled) are not asked
    // about again by the close that follows.
    if (window_.measurement().dataSaved())
        leaveAgreed_.reset();
    else
        leaveAgreed_ = extent();
    return true;
}

void DocumentCommands::newDocument() {
    if (!confirmUnsavedData())
        return;
    // A run would go on storing into a measurement that no longer counts it.
    if (window_.runInProgress())
        window_.stopRun();
    // Nothing recorded, no file: nothing to lose, so nothing to ask about
    // until a point is recorded.
    window_.measurement().clear();
    window_.setDocumentFileName(QString());
    window_.measurementCleared();
    window_.setCaption(kProduct);
    showSavedState();
}

void DocumentCommands::fileTextChanged() {
    Measurement& m = window_.measurement();
    const bool wasSaved = m.dataSaved();
    m.fileTextChanged();
    if (wasSaved != m.dataSaved())
        showSavedState();
}

void DocumentCommands::open() {
    FileDialogRequest request;
    request.caption = QCoreApplication::translate("DocumentCommands", "Open");
    request.filters = {QCoreApplication::translate("DocumentCommands", "Data Files (*.cyc)"),
                       QCoreApplication::translate("DocumentCommands", "All Files (*)")};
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
    window_.setStatusText(QCoreApplication::translate("DocumentCommands", "Loading"));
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
            error = QCoreApplication::translate("DocumentCommands", "Cannot open %1")
                        .arg(QFileInfo(path).filePath()) +
                    QStringLiteral("\n") + error;
    }
    if (!skipped) {
        window_.setStatusText(saved);
        prompts_().showError(caption(), error);
        return false;
    }

    window_.measurement().markSaved(true);
    window_.setStatusText(skippedText(*skipped));
    window_.measurementLoaded();
    window_.setDocumentFileName(path);
    window_.setCaption(documentCaption(path));
    window_.setInitialDirectory(folderOf(path));
    window_.measurementFileUsed(path);
    showSavedState();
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
        prompts_().showError(caption(),
                             QCoreApplication::translate("DocumentCommands", "Cannot recover %1")
                                     .arg(QFileInfo(journalPath).filePath()) +
                                 QStringLiteral("\n") + error);
        return false;
    }
    // Recovered data belong to no file and still need saving.
    window_.measurement().markRecovered();
    window_.setStatusText(skippedText(*skipped));
    window_.measurementLoaded();
    window_.setDocumentFileName(QString());
    window_.setCaption(kProduct);
    showSavedState();
    return true;
}

void DocumentCommands::runStarted(const QDateTime& start) {
    window_.setDocumentFileName(QString());
    window_.setCaption(kProduct);
    saveDialogFileName =
        QDir(fileDialogFolder(window_.initialDirectory())).filePath(runFileName(start));
    saveDialogFilter = kDataFilter;
}

bool DocumentCommands::save() {
    return saveCommand(false, true) == SaveOutcome::Written;
}

bool DocumentCommands::saveAs() {
    return saveCommand(true, true) == SaveOutcome::Written;
}

DocumentCommands::SaveOutcome DocumentCommands::saveCommand(bool alwaysAsk, bool inBackground) {
    Measurement& m = window_.measurement();
    const QString current = window_.documentFileName();
    // Data that belong to a file are saved to it, also once changed since.
    if (!current.isEmpty() && (m.dataSaved() || !m.newData() || alwaysAsk))
        saveDialogFileName = current;

    QString path = saveDialogFileName;
    if (m.newData() || alwaysAsk || path.isEmpty()) {
        FileDialogRequest request;
        request.caption = QCoreApplication::translate("DocumentCommands", "Save As");
        request.filters = {QCoreApplication::translate("DocumentCommands", "Data Files (*.cyc)"),
                           QCoreApplication::translate("DocumentCommands", "Text Files (*.txt)"),
                           QCoreApplication::translate("DocumentCommands",
                                                       "CSV, for scripts and spreadsheets (*.csv)"),
                           QCoreApplication::translate("DocumentCommands", "JSON (*.json)")};
        request.selectedFilter = saveDialogFilter;
        request.defaultSuffixes = {QStringLiteral(".cyc"), QStringLiteral(".txt"),
                                   QStringLiteral(".csv"), QStringLiteral(".json")};
        request.directory = window_.initialDirectory();
        request.fileName = saveDialogFileName;
        request.confirmOverwrite = true;
        const auto choice = prompts_().chooseSaveFile(request);
        if (!choice || choice->path.isEmpty())
            return SaveOutcome::Cancelled;
        saveDialogFileName = path = choice->path;
        saveDialogFilter = choice->filterIndex;
        if (saveDialogFilter != kDataFilter) {
            // An export: the measurement still counts as unsaved.
            return writeExport(path, saveDialogFilter) ? SaveOutcome::Exported
                                                       : SaveOutcome::Failed;
        }
    }

    if (inBackground && window_.runInProgress())
        return startBackgroundSave(path);

    const QString saved = window_.statusText();
    const BusyScope busy(busy_);
    window_.setStatusText(savingStatus());
    paintStatusNow();
    // While no run goes on the file is made and written on a thread of its
    // own. During a run it is made and written here, the run's points
    // waiting for the window until it is done, so that the data count as
    // saved exactly as far as the file holds them.
    const Extent inFile = extent();
    const quint64 order = ++savesStarted_;
    bool saveElsewhere = false;
    const bool written = writeFile(path, window_.measurementFileWork(), false, &saveElsewhere);
    window_.setStatusText(saved);
    if (!written)
        return saveElsewhere ? saveCommand(true, inBackground) : SaveOutcome::Failed;
    // Points stored while the file was written are not in it.
    m.markSaved(extent() == inFile);
    savedOrder_ = std::max(savedOrder_, order);
    if (m.dataSaved() && protection_)
        protection_->measurementSaved();
    savedAs(path);
    return SaveOutcome::Written;
}

void DocumentCommands::savedAs(const QString& path) {
    window_.setDocumentFileName(path);
    window_.setCaption(documentCaption(path));
    window_.setInitialDirectory(folderOf(path));
    window_.measurementFileUsed(path);
    showSavedState();
}

DocumentCommands::BackgroundSave*
DocumentCommands::lastBackgroundWriteTo(const QString& path) const {
    const QString target = QFileInfo(path).absoluteFilePath();
    for (auto it = backgroundSaves_.rbegin(); it != backgroundSaves_.rend(); ++it)
        if (QFileInfo((*it)->path).absoluteFilePath() == target)
            return it->get();
    return nullptr;
}

// The points stored so far are copied here, made into the file and written
// on a thread of their own: the run goes on storing points (which mark the data
// unsaved again) and the journal goes on growing, however long the disk
// takes. A second save of the same file is written after the first.
DocumentCommands::SaveOutcome DocumentCommands::startBackgroundSave(const QString& path) {
    auto save = std::make_unique<BackgroundSave>();
    save->path = path;
    save->extent = extent();
    save->order = ++savesStarted_;
    save->measurement = measurementNumber_;
    std::shared_future<void> before;
    if (const BackgroundSave* earlier = lastBackgroundWriteTo(path))
        before = earlier->written;
    std::promise<void> written;
    save->written = written.get_future().share();
    if (backgroundSaves_.empty())
        statusBeforeBackgroundSave_ = window_.statusText();
    window_.setStatusText(savingStatus());

    BackgroundSave* handle = save.get();
    save->thread =
        std::thread([this, handle, path, before, contents = window_.measurementFileSnapshotWork(),
                     written = std::move(written), receiver = receiver_.get()]() mutable {
            const QByteArray bytes = contents();
            if (before.valid())
                before.wait();
            QString error;
            const bool ok = replaceFile(path, bytes, &error);
            written.set_value();
            QMetaObject::invokeMethod(
                receiver, [this, handle, ok, error] { backgroundSaveDone(handle, ok, error); },
                Qt::QueuedConnection);
        });
    backgroundSaves_.push_back(std::move(save));
    return SaveOutcome::Started;
}

void DocumentCommands::backgroundSaveDone(BackgroundSave* handle, bool written,
                                          const QString& error) {
    const auto it = std::find_if(backgroundSaves_.begin(), backgroundSaves_.end(),
                                 [handle](const auto& save) { return save.get() == handle; });
    if (it == backgroundSaves_.end())
        return;
    const std::unique_ptr<BackgroundSave> save = std::move(*it);
    backgroundSaves_.erase(it);
    save->thread.join(); // it has nothing left to do
    if (backgroundSaves_.empty() && window_.statusText() == savingStatus())
        window_.setStatusText(window_.runInProgress() ? statusBeforeBackgroundSave_ : QString());

    if (!written) {
        // The data stay unsaved, as they were.
        prompts_().showError(caption(), error);
    } else if (save->measurement == measurementNumber_ && save->order > savedOrder_) {
        savedOrder_ = save->order;
        Measurement& m = window_.measurement();
        // Points stored after the snapshot are not in the file.
        m.markSaved(extent() == save->extent);
        if (m.dataSaved() && protection_)
            protection_->measurementSaved();
        savedAs(save->path);
    }
    if (closeWhenSaved_ && backgroundSaves_.empty()) {
        closeWhenSaved_ = false;
        window_.closeWindow();
    }
}

bool DocumentCommands::writeTextFile(const QString& path) {
    const QString saved = window_.statusText();
    const BusyScope busy(busy_);
    window_.setStatusText(QCoreApplication::translate("DocumentCommands", "Writing"));
    paintStatusNow();
    const bool written = writeFile(path, window_.textExportWork(), true);
    window_.setStatusText(saved);
    return written;
}

bool DocumentCommands::writeExport(const QString& path, int filter) {
    if (filter != kCsvFilter && filter != kJsonFilter)
        return writeTextFile(path);
    const QString saved = window_.statusText();
    const BusyScope busy(busy_);
    window_.setStatusText(QStringLiteral("Writing"));
    paintStatusNow();
    // The head is read here, on the window's thread; the measurement when
    // the work runs.
    const auto write = filter == kCsvFilter ? csvExportBytes : jsonExportBytes;
    const bool written = writeFile(
        path,
        [write, head = window_.exportHead(), &m = window_.measurement().state()] {
            return write(head, m);
        },
        true);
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
                                 bool writeAsideDuringRun, bool* saveElsewhere) {
    QString error;
    WriteFailure failure = WriteFailure::None;
    const auto replace = [&](QByteArrayView bytes) {
        return replaceFile(path, bytes, &error, ReadOnlyFolder::Fail, &failure);
    };
    bool written = false;
    // After a save of the same file still written in the background.
    std::shared_future<void> before;
    if (const BackgroundSave* earlier = lastBackgroundWriteTo(path))
        before = earlier->written;
    auto after = [before] {
        if (before.valid())
            before.wait();
    };
    if (!window_.runInProgress()) {
        written = fileWork([&] {
            after();
            return replace(contents());
        });
    } else {
        const QByteArray bytes = contents();
        const auto write = [&] {
            after();
            return replace(bytes);
        };
        written = writeAsideDuringRun || before.valid() ? fileWork(write) : write();
    }
    if (written)
        return true;
    // The file may be written, its folder refuses the file a safe save
    // makes beside it: another folder will do.
    if (saveElsewhere && failure == WriteFailure::FolderRefusesNewFiles) {
        *saveElsewhere = prompts_().askYesNo(
            caption(),
            error + QCoreApplication::translate("DocumentCommands",
                                                "\n\nSave the measurement elsewhere (Save As)?"));
        return false;
    }
    prompts_().showError(caption(), error);
    return false;
}
