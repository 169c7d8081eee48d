/*
 * Talks to a CUPS print server over IPP to check a queue's condition, read a job's state and print
 * a PDF as a job. printPdfOnQueue opens one Connection for the whole job and checks the queue with
 * checkOn. It then creates the job, reports its number through watch.created and streams the PDF
 * in 64 KiB chunks, asking watch.cancelRequested before each chunk. Afterwards it polls the job
 * about every 100 ms until the job completes, fails, or is left waiting in a held or stopped
 * queue. A cancel at any stage goes through cancelOnServer. Each helper frees the response it
 * receives with ippDelete.
 */
#include "printing/print_queue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cups/cups.h>
#include <iterator>
#include <thread>

namespace {

// Qt names a saved instance of a queue "queue/instance"; the server knows the
// queue.
QByteArray serverName(const QString& queue) {
    // Keeps the text before the first '/': "Office/duplex" becomes "Office", and a name without
    // '/' is taken whole, as UTF-8 bytes.
    return queue.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// Reads the message libcups keeps for the last request; an empty one becomes a translated fallback
// so the messages built from it never show an empty reason.
QString lastError() {
    const QString text = QString::fromUtf8(cupsLastErrorString());
    return text.isEmpty() ? QCoreApplication::translate("PrintQueue", "no reason given") : text;
}

// One connection for the whole of a job: the per-thread default connection
// of libcups would outlive the job's thread.
class Connection {
public:
    // errno is cleared first so that a value left over from earlier cannot be taken for this
    // connect's cause. The arguments ask for a blocking connection with a 10-second connect
    // timeout, on any address family, with the user's encryption setting.
    Connection() {
        errno = 0;
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             10000, nullptr);
        if (!http_)
            error_ = errno ? QString::fromLocal8Bit(std::strerror(errno)) : lastError();
    }
    // Closes only a connection that was made; a failed connect leaves http_ null.
    ~Connection() {
        if (http_)
            httpClose(http_);
    }
    // Not copyable, so the handle is closed exactly once.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // May be null; every user checks this or passes it to jobStatusOn, which checks it.
    http_t* get() const { return http_; }
    // Why there is no connection.
    QString error() const { return error_; }

private:
    http_t* http_ = nullptr;
    QString error_;
};

ipp_t* newRequest(ipp_op_t op, const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Takes the first value of the attribute whatever its tag; an absent attribute gives an empty
// text.
QString textAttribute(ipp_t* response, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
}

// Without a connection the queue counts as ServerGone with the connect error. Otherwise only the
// three wanted attributes are requested.
QueueCheck checkOn(const Connection& connection, const QByteArray& queue) {
    QueueCheck check;
    http_t* http = connection.get();
    if (!http) {
        check.condition = QueueCondition::ServerGone;
        check.reason = connection.error();
        return check;
    }
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs",
                                         "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    const ipp_status_t status = cupsLastError();
    // No response, or a server that is unavailable or failing, counts as ServerGone. The exception
    // is NOT_FOUND, which can also come with no response, and reports the queue as Missing.
    if (!response || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
        status == IPP_STATUS_ERROR_INTERNAL) {
        check.condition = status == IPP_STATUS_ERROR_NOT_FOUND ? QueueCondition::Missing
                                                               : QueueCondition::ServerGone;
        check.reason = lastError();
        ippDelete(response);
        return check;
    }
    // A response that still carries NOT_FOUND means the queue is gone from the server.
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        check.condition = QueueCondition::Missing;
        check.reason = lastError();
        ippDelete(response);
        return check;
    }
    const QString message = textAttribute(response, "printer-state-message");
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // Stopped is tested before accepting, so a queue that is both stopped and rejecting reports
    // Stopped. When neither holds, the check keeps its default condition.
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) {
        check.condition = QueueCondition::Stopped;
        check.reason = message;
    } else if (accepting && !ippGetBoolean(accepting, 0)) {
        check.condition = QueueCondition::Rejecting;
        check.reason = message;
    }
    ippDelete(response);
    return check;
}

struct JobStatus {
    QueueJobState state = QueueJobState::Unknown;
    QString message;
};

// Without a connection, or when the request fails, the state stays Unknown and the message stays
// empty.
JobStatus jobStatusOn(http_t* http, const QByteArray& queue, int jobId) {
    JobStatus status;
    if (!http)
        return status;
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    static const char* const wanted[] = {"job-state", "job-printer-state-message",
                                         "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    // Any status up to OK_CONFLICTING is a success. The printer's message is preferred, with the
    // job's own message as the fallback.
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            status.state = QueueJobState(ippGetInteger(a, 0));
        status.message = textAttribute(response, "job-printer-state-message");
        if (status.message.isEmpty())
            status.message = textAttribute(response, "job-state-message");
    }
    ippDelete(response);
    return status;
}

QString orNoReason(const QString& reason) {
    return reason.isEmpty() ? QCoreApplication::translate("PrintQueue", "no reason given") : reason;
}

} // namespace

// Opens a connection of its own that closes on return.
QueueCheck checkPrintQueue(const QString& queue) {
    const Connection http;
    return checkOn(http, serverName(queue));
}

QString queueProblemMessage(const QString& queue, const QueueCheck& check) {
    switch (check.condition) {
    case QueueCondition::Ready:
        return {};
    case QueueCondition::ServerGone:
        return QCoreApplication::translate(
                   "PrintQueue",
                   "The printer \"%1\" cannot be reached: the print server does not answer (%2).")
            .arg(queue, orNoReason(check.reason));
    case QueueCondition::Missing:
        return QCoreApplication::translate(
                   "PrintQueue", "The printer \"%1\" is no longer installed on the print server.")
            .arg(queue);
    case QueueCondition::Stopped:
        return QCoreApplication::translate(
                   "PrintQueue", "The printer \"%1\" is stopped (%2). Nothing was sent to it.")
            .arg(queue, orNoReason(check.reason));
    case QueueCondition::Rejecting:
        return QCoreApplication::translate(
                   "PrintQueue",
                   "The printer \"%1\" does not accept jobs (%2). Nothing was sent to it.")
            .arg(queue, orNoReason(check.reason));
    }
    return {};
}

// Gives Unknown when the server cannot be reached or does not answer.
QueueJobState queueJobState(const QString& queue, int jobId) {
    const Connection http;
    return jobStatusOn(http.get(), serverName(queue), jobId).state;
}

QueueJobResult printPdfOnQueue(const QString& queueName, const QString& title,
                               const QByteArray& pdf, const QueueJobOptions& options,
                               const QueueJobWatch& watch) {
    const QByteArray queue = serverName(queueName);
    // A watch without a cancel callback never asks to cancel.
    const auto cancelRequested = [&] { return watch.cancelRequested && watch.cancelRequested(); };
    QueueJobResult result;
    // Sets the outcome and message and returns a copy of result. A jobId already set stays in that
    // copy.
    const auto fail = [&](const QString& message) {
        result.outcome = QueueJobResult::Failed;
        result.message = message;
        return result;
    };

    const Connection connection;
    http_t* http = connection.get();
    // A stopped or rejecting queue is named before anything is sent: a job
    // left in a stopped queue would print whenever someone starts it again.
    const QueueCheck check = checkOn(connection, queue);
    // Returns before any job exists, so nothing ever reaches a stopped or rejecting queue.
    if (check.condition != QueueCondition::Ready)
        return fail(queueProblemMessage(queueName, check));

    cups_option_t* cupsOptions = nullptr;
    int optionCount = 0;
    // A single copy adds no option; the sides text is passed to the server as given.
    if (options.copies > 1)
        optionCount = cupsAddIntegerOption("copies", options.copies, optionCount, &cupsOptions);
    if (!options.sides.isEmpty())
        optionCount =
            cupsAddOption("sides", options.sides.toUtf8().constData(), optionCount, &cupsOptions);
    const QByteArray jobTitle = title.toUtf8();
    result.jobId =
        cupsCreateJob(http, queue.constData(), jobTitle.constData(), optionCount, cupsOptions);
    // The options are needed only by the create request, so they are freed right after it whatever
    // its outcome.
    cupsFreeOptions(optionCount, cupsOptions);
    // cupsCreateJob gives 0 when the server refuses the job.
    if (result.jobId <= 0)
        return fail(QCoreApplication::translate("PrintQueue",
                                                "The printer \"%1\" refused the print job (%2).")
                        .arg(queueName, lastError()));
    // Called before the document is sent. A cancel pressed from here on finds a job number to
    // cancel.
    if (watch.created)
        watch.created(result.jobId);

    // A failed cancel is checked against the job's state. A job that already completed is returned
    // unchanged, as printed.
    const auto cancelOnServer = [&]() -> QueueJobResult {
        if (cupsCancelJob2(http, queue.constData(), result.jobId, 0) > IPP_STATUS_OK_CONFLICTING) {
            // Too late: the server may have finished it meanwhile.
            if (jobStatusOn(http, queue, result.jobId).state == QueueJobState::Completed)
                return result;
            return fail(QCoreApplication::translate(
                            "PrintQueue", "The print job %1 on \"%2\" could not be cancelled (%3).")
                            .arg(result.jobId)
                            .arg(queueName, lastError()));
        }
        result.outcome = QueueJobResult::Cancelled;
        return result;
    };

    // The job exists but holds no document yet; it is cancelled on the server.
    if (cancelRequested())
        return cancelOnServer();
    // The final 1 marks this as the job's last document. HTTP_STATUS_CONTINUE means the server
    // waits for the data.
    if (cupsStartDocument(http, queue.constData(), result.jobId, jobTitle.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        const QString reason = lastError();
        cupsCancelJob2(http, queue.constData(), result.jobId, 0);
        return fail(QCoreApplication::translate("PrintQueue",
                                                "The printer \"%1\" did not take the report (%2).")
                        .arg(queueName, reason));
    }
    // The cancel request is checked before each chunk. For example, a 153600-byte PDF goes out as
    // 65536, 65536 and 22528 bytes.
    constexpr qsizetype kChunk = 64 * 1024;
    bool cancelled = false;
    for (qsizetype at = 0; at < pdf.size() && !cancelled; at += kChunk) {
        cancelled = cancelRequested();
        if (!cancelled && cupsWriteRequestData(http, pdf.constData() + at,
                                               size_t(std::min(kChunk, pdf.size() - at))) !=
                              HTTP_STATUS_CONTINUE) {
            const QString reason = lastError();
            // The open request is ended before the job is cancelled, so the connection can carry
            // the cancel.
            cupsFinishDocument(http, queue.constData());
            cupsCancelJob2(http, queue.constData(), result.jobId, 0);
            return fail(QCoreApplication::translate(
                            "PrintQueue", "The printer \"%1\" did not take the report (%2).")
                            .arg(queueName, reason));
        }
    }
    // The request is ended in any case; a cancelled one then goes at once.
    if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_CONFLICTING && !cancelled) {
        // A finish that fails after a complete upload cancels the job, since the server may hold a
        // truncated document.
        const QString reason = lastError();
        cupsCancelJob2(http, queue.constData(), result.jobId, 0);
        return fail(QCoreApplication::translate("PrintQueue",
                                                "The printer \"%1\" did not take the report (%2).")
                        .arg(queueName, reason));
    }
    // Cancelled part way through sending: the ended request is now cancelled on the server.
    if (cancelled)
        return cancelOnServer();
    if (watch.sent)
        watch.sent();

    // Followed until the server is done with it; the operator may cancel
    // meanwhile, and a printer that stops leaves the job in its queue.
    for (;;) {
        // Between polls the operator may still cancel the job on the server.
        if (cancelRequested())
            return cancelOnServer();
        const JobStatus job = jobStatusOn(http, queue, result.jobId);
        switch (job.state) {
        case QueueJobState::Completed:
            return result;
        case QueueJobState::Cancelled:
            return fail(
                QCoreApplication::translate(
                    "PrintQueue", "The print job %1 on \"%2\" was cancelled on the print server.")
                    .arg(result.jobId)
                    .arg(queueName));
        case QueueJobState::Aborted:
            return fail(QCoreApplication::translate("PrintQueue",
                                                    "The print job %1 on \"%2\" was aborted (%3).")
                            .arg(result.jobId)
                            .arg(queueName, orNoReason(job.message)));
        // The server stopped answering. The job may still print, so the message says so and gives
        // libcups's last error.
        case QueueJobState::Unknown:
            return fail(QCoreApplication::translate(
                            "PrintQueue",
                            "The print server stopped answering while the printer \"%1\" had job "
                            "%2 (%3); the job may still print.")
                            .arg(queueName)
                            .arg(result.jobId)
                            .arg(lastError()));
        case QueueJobState::Held:
        case QueueJobState::Stopped:
        case QueueJobState::Pending:
        case QueueJobState::Processing: {
            // The queue is checked every round as well, because a queue can be stopped while the
            // job itself still reads as pending.
            const QueueCheck now = checkOn(connection, queue);
            // A held job will not print by itself, so the command returns Waiting with the job's
            // reason.
            if (job.state == QueueJobState::Held) {
                result.outcome = QueueJobResult::Waiting;
                result.message =
                    QCoreApplication::translate(
                        "PrintQueue", "The report waits in the queue of the printer \"%1\" as job "
                                      "%2, held there (%3).")
                        .arg(queueName)
                        .arg(result.jobId)
                        .arg(orNoReason(job.message));
                return result;
            }
            // The queue's reason is preferred, with the job's message as the fallback; either way
            // the job stays queued.
            if (job.state == QueueJobState::Stopped || now.condition == QueueCondition::Stopped) {
                result.outcome = QueueJobResult::Waiting;
                result.message =
                    QCoreApplication::translate(
                        "PrintQueue",
                        "The printer \"%1\" is stopped (%2). The report waits in its "
                        "queue as job %3 and prints when the printer is started again.")
                        .arg(queueName, orNoReason(now.reason.isEmpty() ? job.message : now.reason))
                        .arg(result.jobId);
                return result;
            }
            // A pending or processing job on a running queue goes on being polled.
            break;
        }
        }
        // Waits 100 ms between polls so the server is not flooded with requests.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
