#include "backup/backup_file.h"

#include <QFile>
#include <QSaveFile>

QString backupFileFilter()
{
    return QStringLiteral("TXT Files|*.txt|ALL Files|*.*");
}

QString backupFileSuffix()
{
    return QStringLiteral("txt");
}

QByteArray backupFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

SaveOutcome saveBackupFile(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    const QByteArray bytes = backupFileBytes(lines);
    // The flush is checked here because commit does not notice a write that the system
    // cut short (a full disk, a file size limit) and would put the shortened file in place.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.error() == QFileDevice::NoError;
    if (!written)
        file.cancelWriting();
    const bool saved = written && file.commit();
    return {saved, saved ? QString() : cannotCreateFileText(path)};
}

QStringList backupLinesFromBytes(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char byte = text.at(i);
        if (byte != '\r' && byte != '\n')
            continue;
        lines.append(QString::fromLatin1(text.mid(start, i - start)));
        if (byte == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(QString::fromLatin1(text.mid(start)));
    return lines;
}

std::optional<QStringList> readBackupFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return backupLinesFromBytes(bytes);
}

QString cannotCreateFileText(const QString &path)
{
    return QStringLiteral("Cannot create file %1").arg(path);
}

QString cannotOpenFileText(const QString &path)
{
    return QStringLiteral("Cannot open file %1").arg(path);
}
