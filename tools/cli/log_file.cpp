/*
 * Keeps one log file for the whole process and appends the traffic of the links attached to it.
 * startLogFile opens the file and writes the head line; attachLogFile then sets a tap that adds a
 * line for each text the link reports. It has to come second, since it sets no tap while no file
 * is open.
 */
#include "tools/cli/log_file.h"

#include "backup/output_file.h"
#include "link/link.h"
#include "link/serial_port.h"
#include "link/traffic_log.h"
#include "tools/cli/cli_session.h"
#include "varo_version.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace
{

// The mutex guards the other fields, as taps may run in several threads.
struct LogFile {
    QMutex mutex;
    QString path;
    QFile file;
    bool open = false;
    bool portEachLine = false;
};

LogFile &logFile()
{
    static LogFile kept;
    return kept;
}

// Once something failed, the file is let go and the run goes on without it.
void giveUp(LogFile &log, const QString &what)
{
    // Clearing open makes later tap calls return early, so a failure is reported once and not per
    // line.
    standardErr() << "varo-cli: " << what << "; the run goes on without it" << Qt::endl;
    log.file.close();
    log.open = false;
}

// The caller must hold the mutex; it is not taken here.
void appendLine(LogFile &log, const QString &line)
{
    if (QString reason; !writeAllBytes(log.file, line.toUtf8() + '\n', reason))
        giveUp(log, QStringLiteral("cannot write the log file %1: %2")
                        .arg(controlsEscaped(log.path), reason));
}

} // namespace

void startLogFile(const QString &path, const QStringList &ports)
{
    LogFile &log = logFile();
    const QMutexLocker lock(&log.mutex);
    log.path = path;
    log.file.setFileName(path);
    if (const OutputOpenFailure failure = openOutputFile(log.file, true); failure.failed()) {
        standardErr() << "varo-cli: "
                      << (failure.noReader ? noReaderText(controlsEscaped(path))
                                           : QStringLiteral("cannot open the log file %1: %2")
                                                 .arg(controlsEscaped(path), failure.reason))
                      << "; the run goes on without it" << Qt::endl;
        return;
    }
    // Set before the head line is written: if that write fails, giveUp clears it again, and
    // setting it afterwards would undo that.
    log.open = true;
    log.portEachLine = ports.size() > 1;
    appendLine(log,
               trafficLogHeadLine(QStringLiteral("varo-cli ") + QString::fromUtf8(varo::kVersion),
                                  QDateTime::currentDateTime(), ports));
}

void attachLogFile(Link &link, const SerialPort &port)
{
    if (!logFile().open)
        return;
    // The port is captured by reference, so it must outlive the tap.
    link.setWireTap([&port](Link::WireDirection, const QString &text) {
        LogFile &kept = logFile();
        const QMutexLocker lock(&kept.mutex);
        // Asked again under the lock, because a write from another link may have failed since the
        // tap was set.
        if (!kept.open)
            return;
        appendLine(kept, trafficLogFileLine(QDateTime::currentDateTime(), text,
                                            kept.portEachLine ? port.portName() : QString()));
    });
}
