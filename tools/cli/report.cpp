#include "tools/cli/report.h"

#include "tools/cli/cli_session.h"

#include <QFile>
#include <QLockFile>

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

QString reportProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return QStringLiteral("Cannot open report %1: %2").arg(path, file.errorString());
    return {};
}

QString appendReport(const QString &path, const QList<ReportRow> &rows)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return QStringLiteral("Cannot lock report %1 (%2.lock): %3")
            .arg(path, path,
                 lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("another run holds it")
                     : QStringLiteral("the lock file cannot be made"));
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return QStringLiteral("Cannot open report %1: %2").arg(path, file.errorString());
    QByteArray bytes;
    if (file.size() == 0)
        bytes += csvRecord(reportHeader());
    for (const ReportRow &row : rows)
        bytes += csvRecord(reportFields(row));
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Cannot write report %1: %2").arg(path, file.errorString());
    return {};
}
