/*
 * Starts varo-cli as a child process and gives back its exit code and output. Plain runs read both
 * streams through pipes or send standard output to a file, while terminal runs put one stream on a
 * pseudo-terminal. Each started process goes through finish(), and a terminal run then fills that
 * stream's text from the terminal's other end.
 */
#include "tests/support/cli_run.h"

#include "tests/support/test_bin_dir.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace
{

constexpr int kRunMs = 10000;

QString cliBinary()
{
    return testBinDir() + QStringLiteral("/varo-cli");
}

CliRun finish(QProcess &process)
{
    CliRun result;
    // A process that fails to start or outlasts the ten seconds gives a default CliRun, its output
    // unread.
    if (!process.waitForFinished(kRunMs))
        return result;
    result.exitCode = process.exitCode();
    result.outBytes = process.readAllStandardOutput();
    result.out = QString::fromUtf8(result.outBytes);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

#ifdef Q_OS_UNIX
// Everything the terminal's other end holds now.
QByteArray drain(int master)
{
    QByteArray bytes;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    // The zero timeout ends the loop once nothing is waiting, where a bare read would block.
    while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN)) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}
#endif

} // namespace

CliRun runCli(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(cliBinary(), arguments);
    process.write(input);
    // The channel closes after the pending input is written, so a program reading to the end of
    // its input can finish.
    process.closeWriteChannel();
    return finish(process);
}

CliRun runCliToFile(const QStringList &arguments, const QString &path)
{
    QProcess process;
    process.setStandardOutputFile(path);
    process.start(cliBinary(), arguments);
    return finish(process);
}

#ifdef Q_OS_UNIX
namespace
{

// Runs varo-cli with the descriptor on a pseudo-terminal in raw mode; gives what the
// terminal received.
CliRun runWithTerminalOn(const QStringList &arguments, int descriptor, QString &received)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return {};
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // Without raw mode the terminal would turn each "\n" written into "\r\n".
    termios raw{};
    ::tcgetattr(terminal, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(terminal, TCSANOW, &raw);

    QProcess process;
    // This runs in the child after QProcess has set up its pipes, so the terminal replaces the
    // pipe on that descriptor.
    process.setChildProcessModifier([terminal, descriptor] { ::dup2(terminal, descriptor); });
    process.start(cliBinary(), arguments);
    CliRun result = finish(process);
    received = QString::fromUtf8(drain(master));
    ::close(terminal);
    ::close(master);
    return result;
}

} // namespace

CliRun runCliOnTerminal(const QStringList &arguments)
{
    QString received;
    CliRun result = runWithTerminalOn(arguments, STDOUT_FILENO, received);
    // Only the text is replaced: outBytes holds what came through the pipe, not the terminal's
    // bytes.
    result.out = received;
    return result;
}

CliRun runCliWithErrorsOnTerminal(const QStringList &arguments)
{
    QString received;
    CliRun result = runWithTerminalOn(arguments, STDERR_FILENO, received);
    result.err = received;
    return result;
}
#else
// Windows has no pseudo-terminals: nothing runs, as a run that did not finish.
CliRun runCliOnTerminal(const QStringList &)
{
    return {};
}

CliRun runCliWithErrorsOnTerminal(const QStringList &)
{
    return {};
}
#endif
