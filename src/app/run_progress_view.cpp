/*
 * Keeps the status-bar line and progress bar, the window's title percentage and the launcher
 * progress in step with a run. runStarted stores the plan and shows the first standing at once;
 * pointFinished only recomputes the standing and asks the paced updater for a later show; runEnded
 * resets the pacing, hides the progress everywhere and writes the end line. Start and end are
 * announced as alerts of the status line.
 */
#include "app/run_progress_view.h"

#include "app/desktop_notices.h"
#include "app/main_window.h"
#include "core/paced_update.h"

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

RunProgressView::RunProgressView(MainWindow& window) : QObject(&window), window_(window) {
    QStatusBar* bar = window.statusBar();
    statusLine_ = new QLabel(bar);
    statusLine_->setObjectName(QStringLiteral("RunStatusLabel"));
    // A label showing a value is described, not named: a name would hide its text.
    statusLine_->setAccessibleDescription(tr("Run status"));
    bar->addWidget(statusLine_, 1);
    progressBar_ = new QProgressBar(bar);
    progressBar_->setObjectName(QStringLiteral("RunProgressBar"));
    progressBar_->setAccessibleName(tr("Run progress"));
    progressBar_->setRange(0, 100);
    progressBar_->setMaximumWidth(160);
    progressBar_->hide();
    bar->addPermanentWidget(progressBar_);

    paced_ = new PacedUpdate(
        kShowIntervalMs, [this] { show(); }, this);

    notices_ = new DesktopNotices(
        [w = &window_] {
            w->showNormal();
            w->raise();
            w->activateWindow();
        },
        this);
}

RunProgressView::~RunProgressView() = default;

void RunProgressView::runStarted(const RunPlan& plan) {
    plan_ = plan;
    // Cycle 1 with point -1: the standing before any point is finished.
    standing_ = runStanding(plan, 1, -1);
    progressBar_->show();
    paced_->showNow();
    announce();
}

void RunProgressView::pointFinished(int cycle, int point) {
    standing_ = runStanding(plan_, cycle, point);
    // A fast run finishes hundreds of points a second: the texts, which
    // screen readers read out at each change, follow a few times a second.
    paced_->request();
}

void RunProgressView::show() {
    statusLine_->setText(runStandingText(standing_, plan_.cycleCount));
    if (progressBar_->value() != standing_.percent)
        progressBar_->setValue(standing_.percent);
    // Title and launcher follow the same standing as the bar, so all three change together at each
    // paced show.
    window_.showRunPercent(standing_.percent);
    notices_->showLauncherProgress(standing_.fraction);
}

void RunProgressView::runEnded(const QString& endLine, const QString& detail) {
    paced_->reset();
    progressBar_->hide();
    window_.showRunPercent(std::nullopt);
    notices_->showLauncherProgress(std::nullopt);
    statusLine_->setText(endLine);
    announce();
    // A notification is sent only when the operator is not looking at the window.
    if (!window_.isActiveWindow())
        notices_->notify(endLine, detail);
}

void RunProgressView::announce() {
    QAccessibleEvent alert(statusLine_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
