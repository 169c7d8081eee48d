#pragma once

#include "files/export_head.h"
#include "files/measurement_file.h"
#include "measurement/measurement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

class CrashProtection;
class UserPrompts;

// What the document commands need from the main window.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The measurement held; the commands change it only through its rules.
    virtual Measurement& measurement() = 0;
    virtual QString documentFileName() const = 0;
    virtual void setDocumentFileName(const QString& path) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    // The folder the file dialogs open in.
    virtual QString initialDirectory() const = 0;
    virtual void setInitialDirectory(const QString& folder) = 0;

    virtual bool runInProgress() const = 0;
    virtual void stopRun() = 0;

    // The file contents built from the controls and the measurement.
    virtual QByteArray measurementFileBytes() const = 0;
    virtual QByteArray textExportBytes() const = 0;
    // The same contents as work that may run on another thread while
    // nothing changes the measurement: what it needs of the controls is read
    // at once, the measurement when the work runs. By default the contents
    // are built at once.
    virtual std::function<QByteArray()> measurementFileWork() const {
        return [bytes = measurementFileBytes()] { return bytes; };
    }
    virtual std::function<QByteArray()> textExportWork() const {
        return [bytes = textExportBytes()] { return bytes; };
    }
    // What the CSV and JSON exports write besides the points.
    virtual ExportHead exportHead() const { return {}; }
    // The measurement file of the points stored so far, as work that may
    // run on another thread while the measurement goes on changing: it
    // reads a copy made at once.
    virtual std::function<QByteArray()> measurementFileSnapshotWork() const {
        return [bytes = measurementFileBytes()] { return bytes; };
    }

    // Loading: the controls as they stand, then the file's setup values,
    // description and measurement put into the window.
    virtual LoadBase loadBase() const = 0;
    virtual void applyLoadedFile(const MeasurementFileContents& contents,
                                 LoadedMeasurement&& loaded) = 0;

    // New: the run-time texts reset and the graph redrawn at once.
    virtual void measurementCleared() = 0;
    // Open: the run-time texts from the file and a redraw scheduled.
    virtual void measurementLoaded() = 0;

    virtual void closeWindow() = 0;

    // A measurement file was opened or saved under `path` (for the list of
    // recent files).
    virtual void measurementFileUsed(const QString& path) { (void)path; }
    // Whether the measurement counts as saved may have changed (the window
    // shows it).
    virtual void savedStateChanged() {}
};

// "Morvane", or "Morvane [name.cyc]" with the name part of `path`.
QString documentCaption(const QString& path);

// The measurement file name suggested for a run started at `start`:
// "2026-12-15 1302.cyc"; sorted by name, such files are in the order of the
// runs.
QString runFileName(const QDateTime& start);

// New, Open, Save, Save As, Exit and the unsaved-data prompt. Widget-free:
// the window and the dialogs are reached through DocumentWindow and
// UserPrompts.
class DocumentCommands {
public:
    static constexpr int kDataFilter = 0;
    static constexpr int kTextFilter = 1;
    static constexpr int kCsvFilter = 2;
    static constexpr int kJsonFilter = 3;

    DocumentCommands(DocumentWindow& window, std::function<UserPrompts&()> prompts);
    // Waits for saves still being written in the background.
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands&) = delete;
    DocumentCommands& operator=(const DocumentCommands&) = delete;

    // What a save command came to.
    enum class SaveOutcome {
        Written,   // the measurement file was written
        Started,   // the file is being written in the background (see save)
        Exported,  // an export (text, CSV, JSON) was written; the data still count as unsaved
        Cancelled, // the operator cancelled the save dialog
        Failed,    // writing failed; the operator was told why
    };

    void newDocument();
    // Open: the file is chosen first, then unsaved data are asked about as
    // New does; a run in progress stops only once the file is sure to replace it.
    void open();
    // Open of a file named already (on the command line, in the recent
    // files): unsaved data are asked about, then the file is read; a file
    // that cannot be read gives the same message as Open. True when it was
    // opened.
    bool openFile(const QString& path);
    // The save command: the save dialog only while the data belong to no
    // file; returns whether a measurement file was written. During a run the
    // points stored so far are written on a thread of their own while the
    // window goes on (the run storing, the journal growing, Stop, Save As
    // and the close answering): save returns false at once, and once the
    // file is on the disk the data count as saved as far as it holds them;
    // a write that failed is reported and the data stay unsaved.
    bool save();
    // Save As: the save dialog always, with the current name filled in.
    bool saveAs();
    void exit();
    // A text the measurement file keeps (the description, a capacitance
    // limit, the damping, a unit) was changed: a measurement held (points
    // recorded, or a file it belongs to) counts as unsaved. With none held
    // nothing is lost, and nothing will be asked.
    void fileTextChanged();
    // The text export to `path`; the document flags stay as they are.
    bool writeTextFile(const QString& path);
    // The export of the save dialog's `filter` (text, CSV or JSON) to
    // `path`; the document flags stay as they are.
    bool writeExport(const QString& path, int filter);

    // "Data not saved. Save?" when the data are unsaved. Yes saves: a save
    // the operator cancelled in its dialog lets the caller go on, a save that
    // failed does not. No goes on; Cancel, or closing the box, returns false:
    // the caller stops and the data stay, a run going on with them. Yes and
    // No leave the measurement, so a run going on is stopped (every point
    // it finished stored) before the save or the drop; a run going on with
    // data saved during it is stopped before the question is decided.
    bool confirmUnsavedData();

    // Whether the main window may close, however the close was asked for
    // (Exit, its title bar, the window manager, the end of the session): asks
    // as Exit does. Data the operator already agreed to leave are not asked
    // about twice. Never while a file is being read or written.
    // A close asked for while a save is written in the background waits
    // for it (the status shows "Saving") and comes back once it is done.
    bool confirmClose();

    // A save is being written in the background.
    bool savingInBackground() const { return !backgroundSaves_.empty(); }

    // Opens a run journal left by a program that ended unexpectedly, as
    // unsaved data that belong to no file, after asking about the data held
    // as Open does; false when the operator kept them or the journal was
    // refused (the operator is told why).
    bool openRecovered(const MeasurementFileContents& journal, const QString& journalPath);

    // A run started at `start`: its data belong to no file until saved, so
    // the document loses its file name (the report and the unsaved-data
    // question no longer name a file that does not hold them), and the save
    // dialog suggests the run's own name in the folder last used.
    void runStarted(const QDateTime& start);

    // Whatever keeps a journal of the measurement held: told when the
    // measurement is saved, dropped by the operator's No, or let go unsaved.
    void setCrashProtection(CrashProtection* protection) { protection_ = protection; }
    // The measurement file Save would write now.
    QByteArray measurementFileBytes() const { return window_.measurementFileBytes(); }

    // The save dialog keeps its file name and filter from one use to the next.
    QString saveDialogFileName;
    int saveDialogFilter = kDataFilter;

private:
    // How far the measurement reaches: unchanged extent, unchanged data.
    struct Extent {
        int cycleIndex;
        int pointIndex;
        QString startTime;
        bool operator==(const Extent&) const = default;
    };

    struct BackgroundSave;

    // `inBackground`: during a run, the file is written in the background.
    SaveOutcome saveCommand(bool alwaysAsk, bool inBackground = false);
    SaveOutcome startBackgroundSave(const QString& path);
    void backgroundSaveDone(BackgroundSave* save, bool written, const QString& error);
    // The file's new name, caption and folder once a save wrote it.
    void savedAs(const QString& path);
    // Done once every write to `path` in the background is done.
    BackgroundSave* lastBackgroundWriteTo(const QString& path) const;
    // Lays a read file into the window; the count of values skipped, or none
    // with the reason in `error`.
    std::optional<long long> loadIntoWindow(const MeasurementFileContents& contents,
                                            QString& error);
    // Writes what `contents` makes. While no run goes on, nothing changes
    // the measurement: the contents are made and written through fileWork.
    // During a run they are made here, and written here too unless
    // `writeAsideDuringRun`. With `saveElsewhere` given, a folder that
    // refuses the safe save's temporary file brings the question whether to
    // save elsewhere, and the answer goes there.
    bool writeFile(const QString& path, const std::function<QByteArray()>& contents,
                   bool writeAsideDuringRun, bool* saveElsewhere = nullptr);
    // Runs the reading or writing of a file on a thread of its own: the
    // window keeps painting its status ("Saving", "Loading") meanwhile, and
    // no other file command starts until it is done.
    template <class Work> auto fileWork(Work&& work);
    QString caption() const;
    Extent extent();
    // The window shows whether the measurement counts as saved.
    void showSavedState() { window_.savedStateChanged(); }

    DocumentWindow& window_;
    std::function<UserPrompts&()> prompts_;
    CrashProtection* protection_ = nullptr;
    // The unsaved data the operator agreed to leave when the window closes.
    std::optional<Extent> leaveAgreed_;
    // A file is being read or written.
    bool busy_ = false;

    // Saves written in the background, oldest first, and what receives
    // their ends on this thread.
    std::vector<std::unique_ptr<BackgroundSave>> backgroundSaves_;
    std::unique_ptr<QObject> receiver_;
    QString statusBeforeBackgroundSave_;
    bool closeWhenSaved_ = false;
    // Saves are numbered as they start: one that ends after a later one
    // has been written does not name the document's file.
    quint64 savesStarted_ = 0;
    quint64 savedOrder_ = 0;
    // Counts the measurements held: a save that ends after its measurement
    // was left changes nothing of the next one.
    quint64 measurementNumber_ = 0;
};
