#pragma once

#include "measurement/run_timeline.h"

#include <QObject>
#include <QString>

class DesktopNotices;
class MainWindow;
class QLabel;
class QProgressBar;
class PacedUpdate;

// How the window shows a run's course: the status bar's progress bar and
// line ("Cycle 2 of 3 · 43 % · 0:38 left"), the percentage in the title, the
// launcher's progress, and once the run has ended the line that says how
// it ended, with a notification when the window is not the active one.
// Screen readers hear the start and the end as alerts of the status line.
class RunProgressView : public QObject {
    Q_OBJECT
public:
    explicit RunProgressView(MainWindow& window);
    ~RunProgressView() override;

    // The longest the live texts wait, and so the most often they change.
    static constexpr int kShowIntervalMs = 250;

    void runStarted(const RunPlan& plan);
    // After the point `point` of cycle `cycle` was finished.
    void pointFinished(int cycle, int point);
    // `endLine` stays in the status bar; the notification adds `detail`.
    void runEnded(const QString& endLine, const QString& detail);

    QLabel* statusLine() const { return statusLine_; }
    QProgressBar* progressBar() const { return progressBar_; }
    DesktopNotices& notices() const { return *notices_; }

private:
    void show();
    void announce();

    MainWindow& window_;
    QLabel* statusLine_;
    QProgressBar* progressBar_;
    PacedUpdate* paced_;
    DesktopNotices* notices_;
    RunPlan plan_;
    RunStanding standing_;
};
