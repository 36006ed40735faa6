#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The file dialogs' filter and default extension for backup files.
QString backupFileFilter();
QString backupFileSuffix();

// The bytes of a backup file: every line, the last one included, ended by CR LF, each
// character written as the byte it was received as.
QByteArray backupFileBytes(const QStringList &lines);

struct SaveOutcome {
    bool saved = false;
    // "Cannot create file NAME" when not saved.
    QString error;
};

// Creates the file or replaces its whole content. The file changes only once every byte
// is written, so a failure at any point leaves the previous file as it was.
SaveOutcome saveBackupFile(const QString &path, const QStringList &lines);

// The lines of a backup file's bytes: a line ends at CR, LF or CR LF, a last line without
// an ending counts, a NUL byte ends the text. Lines are kept as they are, empty ones too.
QStringList backupLinesFromBytes(const QByteArray &bytes);

// The lines of the file; nothing when it cannot be opened or read.
std::optional<QStringList> readBackupFile(const QString &path);

QString cannotCreateFileText(const QString &path);
QString cannotOpenFileText(const QString &path);
