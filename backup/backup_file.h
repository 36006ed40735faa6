#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QFile;

// The file dialogs' filter and default extension for backup files.
QString backupFileFilter();
QString backupFileSuffix();

// The bytes of a backup file: every line, the last one included, ended by CR LF, each
// character written as the byte it was received as.
QByteArray backupFileBytes(const QStringList &lines);

struct SaveOutcome {
    bool saved = false;
    // "Cannot create file NAME: REASON" or "Cannot write file NAME: REASON" when not saved.
    QString error;
    // The write failure in Chinese; empty for the failure to create, whose text is the same
    // in both window languages.
    QString chineseError = {};
};

// Creates a regular file or replaces its whole content: the file changes only once every
// byte is written, so a failure at any point leaves the previous file as it was. A target
// that exists and is not a regular file (a device, a FIFO) is written in place, never
// replaced.
SaveOutcome saveBackupFile(const QString &path, const QStringList &lines);

// The same for any bytes: how the traffic log is saved too.
SaveOutcome saveFileBytes(const QString &path, const QByteArray &bytes);

// A backup or restore file is refused beyond this size: a backup of every parameter and
// four full tables stays far below it.
inline constexpr qint64 kMaxBackupFileBytes = 1024 * 1024;

struct BackupFileRead {
    // The file's lines; nothing when it cannot be used.
    std::optional<QStringList> lines;
    // Why not, naming the file and the reason.
    QString error;
    // A refused file's reason in Chinese; empty for a file that cannot be opened, whose
    // text is the same in both window languages.
    QString chineseError = {};
};

// The lines of a backup file's bytes: a line ends at CR, LF or CR LF, a last line without
// an ending counts, a UTF-8 byte-order mark at the start is dropped. Lines are kept as
// they are, empty ones too. Text that is valid UTF-8 is read as UTF-8, anything else byte
// for byte as Latin-1.
QStringList backupLinesFromBytes(const QByteArray &bytes);

// The same, after the checks that keep a file from being read as something it is not: a
// NUL byte, UTF-16 text, or more than kMaxBackupFileBytes refuse the whole file.
BackupFileRead backupLinesFromFileBytes(const QByteArray &bytes, const QString &name);

// Reads an open file (standard input, say) as a backup file named name; at most one byte
// beyond the size limit is read.
BackupFileRead readBackupDevice(QFile &file, const QString &name);

// Opens and reads the file at path as a backup file.
BackupFileRead readBackupFile(const QString &path);

QString cannotCreateFileText(const QString &path);
// "Cannot open file PATH: REASON", with the system's reason where there is one.
QString cannotOpenFileText(const QString &path, const QString &reason = {});
