/*
 * Runs a private cupsd whose configuration, spool, logs, socket and printed PDFs all live in one
 * temporary folder. start() writes the two configuration files and a PDF printer description. It
 * then points CUPS_SERVER and libcups at the folder's socket, launches cupsd in the foreground,
 * waits for the socket to appear and confirms with lpstat that the server answers. start() must
 * succeed before addPdfQueue() or run() are used, because every client tool reaches this server
 * only through the environment start() sets. stop() and the destructor end the daemon.
 */
#include "printing/cups_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>

namespace {

// True only when the file opened and every byte of `text` was written; an existing file is
// truncated first.
bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// An A4 PDF printer without unprintable borders, at the PDF file printer's
// 600 dpi; the server's own pdftopdf filter hands the page to the file.
const char* const kPdfPrinterDescription = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LABPDF.PPD"
*Manufacturer: "Morvane tests"
*Product: "(Lab PDF)"
*ModelName: "Lab PDF"
*ShortNickName: "Lab PDF"
*NickName: "Lab PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

} // namespace

// Merged channels let start() read cupsd's stdout and stderr together into the failure reason.
CupsServer::CupsServer() {
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes leaves no server behind.
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// The body runs before the members are destroyed, so cupsd has ended before the temporary folder
// is removed.
CupsServer::~CupsServer() {
    stop();
}

QString CupsServer::socketPath() const {
    return dir_.filePath(QStringLiteral("cups.sock"));
}

QString CupsServer::pdfOf(const QString& queue) const {
    return dir_.filePath(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
}

// Empty when the log cannot be opened, such as before cupsd has written anything, so callers can
// always append it to a reason.
QString CupsServer::errorLog() const {
    QFile f(dir_.filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// `why` is dereferenced on every failure path, so it must not be null.
bool CupsServer::start(QString* why) {
    if (!dir_.isValid()) {
        *why = QStringLiteral("no temporary folder: ") + dir_.errorString();
        return false;
    }
    // Owner rwx and read/execute for everyone else.
    const QString root = dir_.path();
    // The server's filters run as its own user and read the spool below.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // The folders that cups-files.conf below names; "out" receives the printed PDFs.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out"})
        QDir(root).mkpath(QLatin1String(sub));
    // 0x7777 sets every read, write and execute flag of QFileDevice for owner, user, group and
    // others.
    QFile::setPermissions(dir_.filePath(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
    const QByteArray r = QFile::encodeName(root);
    const QByteArray files =
        "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
        "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
        "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice Yes\nSystemGroup root\n";
    // The server listens only on the folder's Unix socket. It does no browsing and does not retry
    // failed jobs. The default policy adds no Deny rule, so requests are not refused.
    const QByteArray conf = "Listen " + QFile::encodeName(socketPath()) +
                            "\nBrowsing No\nLogLevel warn\nDefaultAuthType None\n"
                            "WebInterface No\nJobRetryLimit 0\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                            "  </Limit>\n</Policy>\n";
    if (!writeText(dir_.filePath(QStringLiteral("cups-files.conf")), files) ||
        !writeText(dir_.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !writeText(dir_.filePath(QStringLiteral("lab.ppd")), kPdfPrinterDescription)) {
        *why = QStringLiteral("cannot write the server's configuration in ") + root;
        return false;
    }
    // Child processes started later (lpstat, lpadmin, the program under test) inherit this and
    // reach this server.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    // libcups keeps the server it met first on each thread: this one from now.
    cupsSetServer(nullptr);
    // A socket left from an earlier start in the same folder would end the wait loop below before
    // this cupsd is listening.
    QFile::remove(socketPath());
    // -f keeps cupsd in the foreground, so QProcess tracks the daemon itself; -c and -s name the
    // two files written above.
    cupsd_.start(QStringLiteral("cupsd"),
                 {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath("cupsd.conf"),
                  QStringLiteral("-s"), dir_.filePath("cups-files.conf")});
    if (!cupsd_.waitForStarted(5000)) {
        *why = QStringLiteral("cupsd did not start (%1); is the package cups installed?")
                   .arg(cupsd_.errorString());
        return false;
    }
    // Ready once it listens: its socket appears, and it answers.
    const QDeadlineTimer deadline(10000);
    // waitForFinished(20) both paces the poll at 20 ms and notices a cupsd that exited, for
    // example because it rejected its configuration.
    while (!QFileInfo::exists(socketPath())) {
        if (cupsd_.waitForFinished(20) || cupsd_.state() == QProcess::NotRunning) {
            *why = QStringLiteral("cupsd ended at once: ") +
                   QString::fromLocal8Bit(cupsd_.readAll()) + errorLog();
            return false;
        }
        // cupsd is still running here, so it is stopped before giving up.
        if (deadline.hasExpired()) {
            *why = QStringLiteral("cupsd made no socket in 10 s: ") + errorLog();
            stop();
            return false;
        }
    }
    // The socket alone does not prove the scheduler accepts requests; lpstat -r succeeding does,
    // and its failure reason becomes `why`.
    return run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, why);
}

// Does nothing when cupsd is not running; otherwise it sends SIGTERM and falls back to SIGKILL
// after 5 s.
void CupsServer::stop() {
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(5000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

// -E enables the queue and makes it accept jobs, -v sends output to pdfOf(name), and -P uses the
// A4 description written by start().
bool CupsServer::addPdfQueue(const QString& name, QString* why) {
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("file://") + pdfOf(name), QStringLiteral("-P"),
              dir_.filePath(QStringLiteral("lab.ppd"))},
             why))
        return false;
    // Queues added after the first leave the default unchanged.
    if (hasDefault_)
        return true;
    hasDefault_ = true;
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, why);
}

// Fails when the tool does not finish within 10 s, crashes, or exits non-zero; `why` then holds
// the command line, Qt's error string and the tool's output.
bool CupsServer::run(const QString& tool, const QStringList& arguments, QString* why) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
               QStringLiteral(" failed: ") + p.errorString() + QLatin1Char(' ') +
               QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}
