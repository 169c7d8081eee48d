#pragma once

#include "files/run_journal.h"

#include <QObject>
#include <QString>

class QLabel;
class MainWindow;
class Measurement;

// The main window's crash protection: a journal for each run, kept in step
// with the points the window stores; "No crash protection: <reason>" in the
// status bar while a run's journal cannot be made or written; and, at start,
// the journals of earlier programs that ended unexpectedly offered back.
class WindowCrashProtection {
public:
    // The journal takes the points `measurement` announces as stored.
    WindowCrashProtection(MainWindow& window, const Measurement& measurement,
                          QString folder = journalFolder());
    ~WindowCrashProtection();

    WindowCrashProtection(const WindowCrashProtection&) = delete;
    WindowCrashProtection& operator=(const WindowCrashProtection&) = delete;

    // A run's state is set and it has stored nothing yet.
    void runStarted();
    // The run stopped.
    void runStopped();

    // Asks about each journal no running program holds, newest first:
    // "A measurement from <start time> was not saved (the program ended
    // unexpectedly). Recover it?" Yes opens it as unsaved data that belong
    // to no file; No deletes it once the operator confirms; Cancel leaves it
    // for the next start.
    void offerRecovery();

    CrashProtection& protection() { return protection_; }
    QLabel* statusLabel() const { return label_; }

private:
    void showStatus();

    MainWindow& window_;
    const Measurement& measurement_;
    QString folder_;
    CrashProtection protection_;
    QLabel* label_;
    QMetaObject::Connection stored_;
};
