#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end that come as signals: SIGTERM (logout, shutdown,
// `kill`), SIGINT (Ctrl+C in the terminal that started the program) and
// SIGHUP (that terminal closed). Without a handler the program would die at
// once and lose the settings changed since it started; here each becomes
// `endRequested`, which the program answers as a close of its main window
// (settings written, unsaved data asked about). A second signal of the same
// kind ends the program at once, as it would have without this handler.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers could be set up (a pipe for them was made).
    bool isActive() const { return notifier_ != nullptr; }

    // From now on each signal becomes `endRequested`. Signals that came
    // before (while the program was starting) wait until then, so that the
    // start is complete before the program ends.
    void listen();

signals:
    void endRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};
