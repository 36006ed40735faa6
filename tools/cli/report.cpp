#include "tools/cli/report.h"

#include "backup/output_file.h"
#include "tools/cli/cli_session.h"

#include <QFile>
#include <QLockFile>
#include <QMutex>

namespace
{

// Long enough for another run to write its rows; a lock left by a run that died is taken
// over at once, since its process is gone.
constexpr int kLockWaitMs = 10000;

QString quotedField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString isoTime(const QDateTime &time)
{
    // A fixed offset, so that the text carries the zone even where it is UTC ("+00:00").
    const QDateTime withOffset = time.toOffsetFromUtc(time.offsetFromUtc());
    const QString text = withOffset.toString(Qt::ISODate);
    return text.endsWith(QLatin1Char('Z')) ? text.chopped(1) + QStringLiteral("+00:00") : text;
}

} // namespace

QStringList reportHeader()
{
    return {QStringLiteral("time"),           QStringLiteral("port"),    QStringLiteral("bus ID"),
            QStringLiteral("identification"), QStringLiteral("profile"), QStringLiteral("command"),
            QStringLiteral("result"),         QStringLiteral("detail")};
}

QByteArray csvRecord(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(quotedField(field));
    return (quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

QStringList reportFields(const ReportRow &row)
{
    const QStringList fields{
        isoTime(row.ended), row.port,    row.busId,  row.identification,
        row.profile,        row.command, row.result, row.detail.join(QStringLiteral("; "))};
    QStringList safe;
    for (const QString &field : fields)
        safe.append(controlsEscaped(field));
    return safe;
}

namespace
{

// A report on a device or a FIFO: opened once by the check and kept for the run, since a
// FIFO's reader sees its end at the first close; it gets the run's header once.
struct StreamReport {
    QMutex mutex;
    QString path;
    QFile file;
};

StreamReport &streamReport()
{
    static StreamReport kept;
    return kept;
}

QString openProblem(const QString &path, const OutputOpenFailure &failure)
{
    return failure.noReader ? noReaderText(path)
                            : QStringLiteral("Cannot open report %1: %2").arg(path, failure.reason);
}

QString writeProblem(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write report %1: %2").arg(path, reason);
}

QString writeStream(const QByteArray &bytes)
{
    StreamReport &stream = streamReport();
    const QMutexLocker locker(&stream.mutex);
    if (QString reason; !writeAllBytes(stream.file, bytes, reason))
        return writeProblem(stream.path, reason);
    return {};
}

QString openStream(const QString &path)
{
    StreamReport &stream = streamReport();
    {
        const QMutexLocker locker(&stream.mutex);
        if (stream.path == path && stream.file.isOpen())
            return {};
        stream.file.close();
        stream.path = path;
        stream.file.setFileName(path);
        if (const OutputOpenFailure failure = openOutputFile(stream.file, true); failure.failed())
            return openProblem(path, failure);
    }
    return writeStream(csvRecord(reportHeader()));
}

// Appends the bytes to a regular report under its lock, the header first when the file is
// new or empty; a write that fails leaves the file as it was, without half a row.
QString appendToFile(const QString &path, const QByteArray &rows)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return QStringLiteral("Cannot lock report %1 (%2.lock): %3")
            .arg(path, path,
                 lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("another run holds it")
                     : QStringLiteral("the lock file cannot be made"));
    QFile file(path);
    if (const OutputOpenFailure failure = openOutputFile(file, true); failure.failed())
        return openProblem(path, failure);
    const qint64 before = file.size();
    const QByteArray bytes = before == 0 ? csvRecord(reportHeader()) + rows : rows;
    if (bytes.isEmpty())
        return {};
    if (QString reason; !writeAllBytes(file, bytes, reason)) {
        file.resize(before);
        return writeProblem(path, reason);
    }
    return {};
}

} // namespace

QString reportProblem(const QString &path)
{
    if (isStreamTarget(path))
        return openStream(path);
    return appendToFile(path, {});
}

QString appendReport(const QString &path, const QList<ReportRow> &rows)
{
    QByteArray bytes;
    for (const ReportRow &row : rows)
        bytes += csvRecord(reportFields(row));
    if (!isStreamTarget(path))
        return appendToFile(path, bytes);
    if (const QString problem = openStream(path); !problem.isEmpty())
        return problem;
    return writeStream(bytes);
}

QString unwrittenRowText(const ReportRow &row)
{
    return QStringLiteral("the row not written: ") +
           QString::fromUtf8(csvRecord(reportFields(row)).chopped(2));
}
