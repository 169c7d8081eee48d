/*
 * Links a main window to crash protection that journals the measurement during a run, and offers
 * to recover journals that an earlier session left behind. The constructor adds a hidden status
 * bar label, hands the protection object to the window's document commands, and forwards each
 * batch of stored points to it; the destructor undoes those three links. runStarted and runStopped
 * bracket a run, and showStatus copies the protection's status text into the label after each
 * step.
 */
#include "app/journal_recovery.h"

#include "app/main_window.h"
#include "files/document_commands.h"
#include "measurement/measurement.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

namespace {

// The run's start as the journal's setup lines give it; else the time its
// name gives, in the system's format; else its name.
QString startTimeOf(const MeasurementFileContents& contents, const HeldJournal& journal) {
    // The last DateTime assignment wins; a blank or whitespace-only value falls through to the
    // journal's own start time.
    QString start;
    for (const auto& [key, value] : contents.assignments)
        if (key == SetupKey::DateTime)
            start = value;
    if (!start.trimmed().isEmpty())
        return start;
    if (const QDateTime t = journal.startedUtc(); t.isValid())
        return QLocale::system().toString(t.toLocalTime(), QLocale::ShortFormat);
    return journal.path().section(u'/', -1);
}

} // namespace

WindowCrashProtection::WindowCrashProtection(MainWindow& window, const Measurement& measurement,
                                             QString folder)
    : window_(window), measurement_(measurement), folder_(folder), protection_(std::move(folder)) {
    label_ = new QLabel(window.statusBar());
    label_->setObjectName(QStringLiteral("CrashProtectionLabel"));
    label_->setAccessibleDescription(
        QCoreApplication::translate("WindowCrashProtection", "Crash protection"));
    label_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    window.statusBar()->addPermanentWidget(label_);
    label_->hide();
    // A journal fails on its writer's thread: the label shows it at once,
    // not only with the next point.
    protection_.setFailureCall([this] {
        // The failure call may run on the journal writer's thread, so the label is updated through
        // a queued call on the label's thread instead of being touched directly.
        QMetaObject::invokeMethod(
            label_, [this] { showStatus(); }, Qt::QueuedConnection);
    });
    window.documents().setCrashProtection(&protection_);
    // With label_ as the context object, the connection also ends if the label is destroyed.
    stored_ = QObject::connect(&measurement, &Measurement::pointsStored, label_,
                               [this](int first, int count) {
                                   protection_.pointsStored(measurement_.state(), first, count);
                                   showStatus();
                               });
}

WindowCrashProtection::~WindowCrashProtection() {
    QObject::disconnect(stored_);
    protection_.setFailureCall({});
    window_.documents().setCrashProtection(nullptr);
}

void WindowCrashProtection::runStarted() {
    const MainWindow& w = window_;
    // The data lines are written as Save writes them: in the unit of the
    // capacitance list, with the decimals of the display scale.
    protection_.runStarted(w.documents().measurementFileBytes(), w.shownUnitFactor(),
                           w.scale().capDecimals);
    showStatus();
}

void WindowCrashProtection::runStopped() {
    protection_.runStopped(measurement_.dataSaved());
    showStatus();
}

// Does nothing when the text is unchanged; an empty text hides the label, so it shows only while
// there is a status to report.
void WindowCrashProtection::showStatus() {
    const QString text = protection_.statusText();
    if (label_->text() == text)
        return;
    label_->setText(text);
    label_->setVisible(!text.isEmpty());
}

void WindowCrashProtection::offerRecovery() {
    UserPrompts& prompts = window_.prompts();
    for (HeldJournal& journal : findOrphanedJournals(folder_)) {
        QString error;
        const auto contents = readJournal(journal.path(), &error);
        if (!contents) {
            prompts.showError(window_.caption(), error);
            continue;
        }
        const QString start = startTimeOf(*contents, journal);
        const auto answer = prompts.askYesNoCancel(
            window_.caption(),
            QCoreApplication::translate("WindowCrashProtection",
                                        "A measurement from %1 was not saved (the program ended "
                                        "unexpectedly). Recover it?")
                .arg(start));
        // The journal is adopted only if opening the recovered data succeeds; otherwise it is
        // kept, as on Cancel.
        if (answer == QMessageBox::Yes) {
            if (window_.documents().openRecovered(*contents, journal.path()))
                protection_.adopt(std::move(journal));
        } else if (answer == QMessageBox::No) {
            // No asks a second time before deleting: only a second Yes removes the journal, and a
            // failed removal is reported with its error.
            const auto sure = prompts.askYesNoCancel(
                window_.caption(), QCoreApplication::translate(
                                       "WindowCrashProtection",
                                       "Delete the measurement from %1? It cannot be recovered "
                                       "afterwards.")
                                       .arg(start));
            if (sure == QMessageBox::Yes && !journal.remove(&error))
                prompts.showError(
                    window_.caption(),
                    QCoreApplication::translate("WindowCrashProtection",
                                                "The measurement from %1 was not deleted: %2")
                        .arg(start, error));
        }
        // Cancel, or a journal kept: the lock goes with it, for the next start.
    }
    // Adopting a journal can change the status text, so the label is refreshed once after all the
    // prompts.
    showStatus();
}
