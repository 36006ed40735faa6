#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QFileDevice;

// Writes every byte straight to the file's descriptor, so that the system's own reason for
// a failure (a full disk, a file size limit) is the one reported; a short write goes on
// with the rest until the system says why it cannot.
bool writeAllBytes(QFileDevice &file, const QByteArray &bytes, QString &reason);

// Why a file could not be opened for writing; empty once it is open.
struct OutputOpenFailure {
    // The system's reason.
    QString reason;
    // The target is a FIFO that no program reads: the whole message is then noReaderText.
    bool noReader = false;

    bool failed() const { return !reason.isEmpty() || noReader; }
};

// "no reader on FIFO PATH".
QString noReaderText(const QString &path);

// Opens the file of file.fileName() for writing: at its end, made when missing (append),
// or in place, where it must exist (a device or a FIFO). A FIFO is opened without waiting
// for a reader, so that one without a reader fails at once instead of blocking, and is
// then written as a pipe. The file is never sought on: a device or a FIFO has no end.
OutputOpenFailure openOutputFile(QFile &file, bool append);

// Whether path names an existing target that is neither a regular file nor a folder: a
// device or a FIFO, which is written in place and has no size to go by.
bool isStreamTarget(const QString &path);

// First thing in main: a closed descriptor 0, 1 or 2 gets the null device, 0 write-only and
// 1 and 2 read-only, so that no port or file the program opens takes its number, and a
// read from a closed standard input or a write to a closed standard output still fails.
void occupyClosedStandardDescriptors();

// A file size limit then fails the write with "File too large" instead of ending the
// program without a word.
void ignoreFileSizeSignal();
