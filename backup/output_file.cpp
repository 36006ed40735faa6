/*
 * Opens and writes output at descriptor level, where errno gives the exact reason for a failure.
 * openOutputFile prepares devices, FIFOs and appended files, and writeAllBytes then needs the file
 * already open. The last two functions change process-wide state.
 */
#include "backup/output_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#endif

// On failure, the bytes before the failing write may already be in the target.
bool writeAllBytes(QFileDevice &file, const QByteArray &bytes, QString &reason)
{
    const int fd = file.handle();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would otherwise loop forever, so it gets a fixed
        // text.
        if (n <= 0) {
            reason = n < 0 ? qt_error_string(errno) : QStringLiteral("nothing could be written");
            return false;
        }
        written += n;
    }
    return true;
}

QString noReaderText(const QString &path)
{
    return QStringLiteral("no reader on FIFO %1").arg(path);
}

OutputOpenFailure openOutputFile(QFile &file, bool append)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(file.fileName());
    // Without O_NONBLOCK, opening a FIFO for writing waits until a reader comes.
    const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND | O_CREAT : 0);
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        struct stat node {
        };
        // ENXIO can also come from a device node with no device behind it, so stat confirms the
        // FIFO.
        if (error == ENXIO && ::stat(path.constData(), &node) == 0 && S_ISFIFO(node.st_mode))
            return {{}, true};
        return {qt_error_string(error), false};
    }
    // Once open, the pipe waits for a slow reader as any pipe does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns fd and closes it; on failure ownership stays here, hence the close
    // by hand.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {file.errorString(), false};
    }
    return {};
#else
    const QFileInfo target(file.fileName());
    const QIODevice::OpenMode mode =
        append ? (!target.exists() || target.isFile() ? QIODevice::WriteOnly | QIODevice::Append
                                                      : QIODevice::WriteOnly)
               : QIODevice::WriteOnly | QIODevice::ExistingOnly;
    if (!file.open(mode))
        return {file.errorString(), false};
    return {};
#endif
}

// A symbolic link is judged by its target. A missing path gives false, so saveFileBytes creates a
// regular file there.
bool isStreamTarget(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

void occupyClosedStandardDescriptors()
{
#ifdef Q_OS_UNIX
    // Ascending order matters: with 0 and 2 closed, the first open takes 0 and the next takes 2.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is taken: this one, as the ones below are open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
#endif
}

void ignoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    // The default action ends the process; ignored, the signal lets write return EFBIG, which
    // writeAllBytes reports.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
