#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The print server's side of a job, through libcups: whether a queue can take
// a job now, the job sent as a PDF document, its state followed until the
// server is done with it, and its cancelling. The server is the one libcups
// chooses (CUPS_SERVER, the client.conf, else the local one). Widget-free; the
// calls block, so they run on the print job's own thread.

// Why a queue cannot take a job now.
enum class QueueCondition {
    Ready,
    ServerGone, // the print server does not answer
    Missing,    // no queue of that name on the server
    Stopped,    // stopped (cupsdisable): jobs would wait in it
    Rejecting,  // not accepting jobs (cupsreject)
};

struct QueueCheck {
    QueueCondition condition = QueueCondition::Ready;
    QString reason; // the server's own words, where it gave some
};

QueueCheck checkPrintQueue(const QString& queue);

// The operator's message for a queue that cannot take the job, naming it and
// the reason; empty for a ready queue.
QString queueProblemMessage(const QString& queue, const QueueCheck& check);

// A job's state on the server, as IPP numbers it.
enum class QueueJobState {
    Unknown = 0,
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Cancelled = 7,
    Aborted = 8,
    Completed = 9,
};
QueueJobState queueJobState(const QString& queue, int jobId);

// What the job thread hears of the job and asks of the operator meanwhile.
struct QueueJobWatch {
    std::function<bool()> cancelRequested;  // polled while the job is sent and waited for
    std::function<void(int jobId)> created; // the job has its number on the server
    std::function<void()> sent;             // the document is on the server
};

struct QueueJobResult {
    enum Outcome {
        Completed, // the server finished the job
        Cancelled, // cancelled by the operator, on the server too
        Waiting,   // left waiting in the queue of a stopped printer: not lost
        Failed,
    };
    Outcome outcome = Completed;
    int jobId = 0;
    QString message; // for Waiting and Failed, naming the printer
};

struct QueueJobOptions {
    int copies = 1;
    QString sides; // "one-sided", "two-sided-long-edge", ...; empty: the queue's default
};

// Sends `pdf` to `queue` as one job titled `title` and follows it until the
// server has printed it, it failed or was cancelled, or the printer stopped.
QueueJobResult printPdfOnQueue(const QString& queue, const QString& title, const QByteArray& pdf,
                               const QueueJobOptions& options = {},
                               const QueueJobWatch& watch = {});
