#include "backup/backup_file.h"

#include "backup/output_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace
{

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

QString cannotWriteFileText(const QString &path, const QString &reason)
{
    return withReason(QStringLiteral("Cannot write file %1").arg(path), reason);
}

QString cannotReadFileText(const QString &name, const QString &reason)
{
    return QStringLiteral("Cannot read file %1: %2").arg(name, reason);
}

QString cannotWriteFileChinese(const QString &path)
{
    return QStringLiteral(u"無法寫入檔案 %1").arg(path);
}

// A refused file: the file, why in Chinese, and why in English.
BackupFileRead refused(const QString &name, const QString &chineseReason, const QString &reason)
{
    return {std::nullopt, cannotReadFileText(name, reason),
            QStringLiteral(u"無法讀取檔案 %1：%2").arg(name, chineseReason)};
}

// A device or FIFO keeps its node: the bytes go to whatever it is.
SaveOutcome writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (const OutputOpenFailure failure = openOutputFile(file, false); failure.failed())
        return {false,
                failure.noReader ? noReaderText(path)
                                 : withReason(cannotCreateFileText(path), failure.reason),
                cannotWriteFileChinese(path)};
    QString reason;
    if (!writeAllBytes(file, bytes, reason))
        return {false, cannotWriteFileText(path, reason), cannotWriteFileChinese(path)};
    file.close();
    return {true, {}};
}

// UTF-16 text: a byte-order mark, or mostly NUL bytes in every other place as plain
// characters give.
bool looksLikeUtf16(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 256) & ~qsizetype(1);
    if (sample < 2)
        return false;
    int evenNul = 0;
    int oddNul = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenNul += bytes.at(i) == '\0';
        oddNul += bytes.at(i + 1) == '\0';
    }
    const int pairs = int(sample / 2);
    return (evenNul * 4 >= pairs * 3 && oddNul == 0) || (oddNul * 4 >= pairs * 3 && evenNul == 0);
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8(bytes);
    return !utf8.hasError();
}

} // namespace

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
    return saveFileBytes(path, backupFileBytes(lines));
}

SaveOutcome saveFileBytes(const QString &path, const QByteArray &bytes)
{
    if (isStreamTarget(path))
        return writeInPlace(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, withReason(cannotCreateFileText(path), file.errorString())};
    QString reason;
    if (!writeAllBytes(file, bytes, reason)) {
        file.cancelWriting();
        return {false, cannotWriteFileText(path, reason), cannotWriteFileChinese(path)};
    }
    if (!file.commit())
        return {false, cannotWriteFileText(path, file.errorString()), cannotWriteFileChinese(path)};
    return {true, {}};
}

QStringList backupLinesFromBytes(const QByteArray &bytes)
{
    const QByteArray text = bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes;
    QList<QByteArray> raw;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char byte = text.at(i);
        if (byte != '\r' && byte != '\n')
            continue;
        raw.append(text.mid(start, i - start));
        if (byte == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        raw.append(text.mid(start));
    // One reading for the whole file: a line end byte is never part of a UTF-8 character,
    // so the lines of valid UTF-8 text are valid UTF-8 each.
    const bool utf8 = isUtf8(text);
    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArray &line : std::as_const(raw)) {
        // A mark at the start of a later line is a character of that line, kept as it is.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        lines.append(utf8 ? QString(decoder(line)) : QString::fromLatin1(line));
    }
    return lines;
}

BackupFileRead backupLinesFromFileBytes(const QByteArray &bytes, const QString &name)
{
    if (bytes.size() > kMaxBackupFileBytes)
        return refused(name, QStringLiteral(u"檔案大於 1 MiB"),
                       QStringLiteral("it is larger than 1 MiB"));
    if (looksLikeUtf16(bytes))
        return refused(name, QStringLiteral(u"這是 UTF-16 文字，請存成 UTF-8 或 ASCII"),
                       QStringLiteral("it is UTF-16 text; save it as UTF-8 or ASCII"));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return refused(
            name,
            QStringLiteral(u"含有 NUL 位元組（第 %1 個位元組），備份檔應為純文字").arg(nul + 1),
            QStringLiteral("it holds a NUL byte (byte %1); a backup file is plain text")
                .arg(nul + 1));
    return {backupLinesFromBytes(bytes), {}};
}

BackupFileRead readBackupDevice(QFile &file, const QString &name)
{
    QByteArray bytes;
    // Read in pieces up to one byte past the limit, so that an endless source (a device
    // that never ends, a pipe that keeps coming) costs no more than that.
    while (bytes.size() <= kMaxBackupFileBytes) {
        const QByteArray piece = file.read(kMaxBackupFileBytes + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return refused(name, QStringLiteral(u"讀取時發生錯誤"), file.errorString());
    return backupLinesFromFileBytes(bytes, name);
}

BackupFileRead readBackupFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, cannotOpenFileText(path, file.errorString())};
    return readBackupDevice(file, path);
}

QString cannotCreateFileText(const QString &path)
{
    return QStringLiteral("Cannot create file %1").arg(path);
}

QString cannotOpenFileText(const QString &path, const QString &reason)
{
    return withReason(QStringLiteral("Cannot open file %1").arg(path), reason);
}
