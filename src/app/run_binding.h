#pragma once

#include "measurement/run_guard.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Acquisition;
class MainWindow;
class PacedUpdate;
class QLabel;
class RunProgressView;
class Measurement;
struct ThreadPriority;
struct RunEnd;
struct RunLayout;

// The main window's binding to the acquisition. A run starts from the
// window's fields once nothing refuses it and measures on the acquisition's
// own thread; each point it finishes is stored, drawn and shown in the
// status panels on the window's thread; its end is reported. While it goes
// on the run-defining fields are locked and Run is off.
class RunBinding : public QObject {
    Q_OBJECT
public:
    // Stores the run's points into `measurement`, the window's.
    RunBinding(MainWindow& window, Measurement& measurement);
    ~RunBinding() override;

    // Run: what refuses a run, the instruments' test (the device dialog
    // when they fail it), the question about unsaved data, then the run.
    void start();
    // Ends a run going on and returns once its every point is stored. A
    // stop for closing reports nothing.
    void stop(RunStop how);
    bool isRunning() const;
    Acquisition& acquisition() const { return *acquisition_; }
    // The run's course in the status bar, the title and on the desktop.
    RunProgressView& progressView() const { return *progressView_; }

private:
    // Run start in its steps: what refuses a run, then (once nothing can
    // fail any more) the change of state, then the instruments.
    std::optional<QString> refusal() const;
    void begin(RunLayout&& layout);
    void startAcquisition();
    // A finished point enters the measurement (Measurement::storePoint),
    // then the live curve.
    void storePoint(const StoredPoint& point);
    // The status panels show the latest point and its readings, a few
    // times a second at most (each change is read out to screen readers).
    void showProgress(qint64 readings);
    void showLatestPoint();
    void finish(const RunEnd& end);
    void showRunning(bool running);
    // A worker the system would not raise loses readings to every busy
    // program: the status bar says so while the run goes on.
    void showWorkerPriority(const ThreadPriority& priority);

    MainWindow& window_;
    Measurement& measurement_;
    Acquisition* acquisition_;
    std::unique_ptr<RunInstruments> instruments_;
    // How a stop asked for is reported when the run has ended.
    RunStop stopAs_ = RunStop::ByOperator;
    StoredPoint lastPoint_;
    qint64 lastReadings_ = 0;
    PacedUpdate* pacedPanels_;
    RunProgressView* progressView_;
    QLabel* priorityNote_;
};
