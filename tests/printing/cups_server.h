#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print server of the tests' own: cupsd with its configuration, spool,
// logs and socket in a temporary folder, reached through CUPS_SERVER by this
// process and the tools it starts; the machine's own print service is never
// touched. Its queues write what they print to PDF files in the folder.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Starts cupsd and waits until it answers; false with the reason in
    // `why` (no cupsd, a configuration it refused, no answer).
    bool start(QString* why);
    // Ends cupsd and waits for it; its queues stay for the next start.
    void stop();

    // A queue whose printer writes each job's PDF to pdfOf(name); the
    // first one added is the server's default.
    bool addPdfQueue(const QString& name, QString* why);
    QString pdfOf(const QString& queue) const;

    // Runs a client tool (lpadmin, cupsdisable, ...) against this server;
    // false with its output in `why` when it fails.
    bool run(const QString& tool, const QStringList& arguments, QString* why) const;

    QString socketPath() const;
    QString errorLog() const;

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    bool hasDefault_ = false;
};
