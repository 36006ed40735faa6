/*
 * Runs the simulator as a child process and talks to it over its standard streams. start() blocks
 * until the child has printed its device path as the first line, writeLine() then sends it text,
 * and stop() ends it.
 */
#include "sim/launcher/sim_launcher.h"

#include <QDeadlineTimer>
#include <QDir>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

// Each limit can apply twice in a row: start() may block for about 10 seconds, stop() for about 4.
constexpr int kStartMs = 5000;
constexpr int kStopMs = 2000;

} // namespace

SimLauncher::~SimLauncher()
{
    stop();
}

bool SimLauncher::start(const QString &binDir, const QStringList &arguments, QString *error)
{
    // error may be null; the reason is then dropped and only false is returned.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
#ifndef Q_OS_UNIX
    // The simulated controller lives on a pseudo-terminal, which only POSIX systems have.
    Q_UNUSED(binDir);
    Q_UNUSED(arguments);
    return fail(u"The simulated controller needs a pseudo-terminal and is not available "
                "on this system."_s);
#else
    const QString program = QDir(binDir).filePath(u"varo-sim"_s);
    // Standard error goes straight to our own, while standard output stays readable here for the
    // device path.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The simulator ends with the window, however the window ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kStartMs))
        return fail(u"Cannot start %1: %2"_s.arg(program, m_process.errorString()));
    const QDeadlineTimer deadline(kStartMs);
    // Output can arrive in pieces, so one wakeup need not bring a whole line. The shared deadline
    // limits the total wait.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    // The loop also ends on a timeout or when the child exits, so the line is checked for again.
    if (!m_process.canReadLine())
        return fail(u"%1 did not name its device"_s.arg(program));
    m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (m_devicePath.isEmpty())
        return fail(u"%1 named no device"_s.arg(program));
    return true;
#endif
}

void SimLauncher::writeLine(const QString &line)
{
    m_process.write(line.toLocal8Bit() + '\n');
    // Pushes the data out without needing an event loop, for at most a second.
    m_process.waitForBytesWritten(1000);
}

void SimLauncher::stop()
{
    // Makes repeated calls harmless, such as stop() followed by the destructor.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A child that has not ended 2 seconds after the polite request is killed, then waited for
    // again so that its end is collected.
    if (!m_process.waitForFinished(kStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopMs);
    }
}
