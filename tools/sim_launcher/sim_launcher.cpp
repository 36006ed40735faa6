/*
 * Runs the simulator as a child process, takes the first line of its standard output as the device
 * path and passes later commands to its standard input. The destructor stops the child, also after
 * a failed start().
 */
#include "tools/sim_launcher/sim_launcher.h"

#include <QDeadlineTimer>
#include <QDir>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kStartMs = 5000;
constexpr int kStopMs = 2000;

} // namespace

SimLauncher::~SimLauncher()
{
    stop();
}

bool SimLauncher::start(const QString &binDir, const QStringList &arguments, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString program = QDir(binDir).filePath(u"varo-sim"_s);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before exec; the kernel then sends SIGTERM when the parent thread that
    // forked it ends, even after a crash.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kStartMs))
        return fail(u"Cannot start %1: %2"_s.arg(program, m_process.errorString()));
    const QDeadlineTimer deadline(kStartMs);
    // Output may arrive in pieces, so wait for a whole line, with one deadline across all the
    // waits.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    if (!m_process.canReadLine())
        return fail(u"%1 did not name its device"_s.arg(program));
    m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (m_devicePath.isEmpty())
        return fail(u"%1 named no device"_s.arg(program));
    return true;
}

void SimLauncher::writeLine(const QString &line)
{
    m_process.write(line.toLocal8Bit() + '\n');
    // Pushes the bytes out without needing an event loop, blocking for up to a second.
    m_process.waitForBytesWritten(1000);
}

void SimLauncher::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Ask politely first, then kill after two seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(kStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopMs);
    }
}
