#include "tools/cli/log_file.h"

#include "link/serial_port.h"
#include "link/traffic_log.h"
#include "tools/cli/cli_session.h"
#include "varo_version.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace
{

struct LogFile {
    QMutex mutex;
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
    standardErr() << "varo-cli: " << what << "; the run goes on without it" << Qt::endl;
    log.file.close();
    log.open = false;
}

void appendLine(LogFile &log, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (log.file.write(bytes) != bytes.size() || !log.file.flush())
        giveUp(log, QStringLiteral("cannot write the log file %1: %2")
                        .arg(controlsEscaped(log.file.fileName()), log.file.errorString()));
}

} // namespace

void startLogFile(const QString &path, const QStringList &ports)
{
    LogFile &log = logFile();
    const QMutexLocker lock(&log.mutex);
    log.file.setFileName(path);
    // A device or a pipe is written as it is; only a file has an end to append at.
    const QFileInfo target(path);
    const QIODevice::OpenMode mode = !target.exists() || target.isFile()
                                         ? QIODevice::WriteOnly | QIODevice::Append
                                         : QIODevice::WriteOnly;
    if (!log.file.open(mode)) {
        standardErr() << "varo-cli: cannot open the log file " << controlsEscaped(path) << ": "
                      << log.file.errorString() << "; the run goes on without it" << Qt::endl;
        return;
    }
    log.open = true;
    log.portEachLine = ports.size() > 1;
    appendLine(log,
               trafficLogHeadLine(QStringLiteral("varo-cli ") + QString::fromUtf8(varo::kVersion),
                                  QDateTime::currentDateTime(), ports));
}

void attachLogFile(TrafficLog &log, const SerialPort &port)
{
    if (!logFile().open)
        return;
    QObject::connect(
        &log, &TrafficLog::lineAppended, &log,
        [&port](const QString &text) {
            LogFile &kept = logFile();
            const QMutexLocker lock(&kept.mutex);
            if (!kept.open)
                return;
            appendLine(kept, trafficLogFileLine(QDateTime::currentDateTime(), text,
                                                kept.portEachLine ? port.portName() : QString()));
        },
        Qt::DirectConnection);
}
