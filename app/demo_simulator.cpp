/*
 * Runs varo-sim as a child process, takes the device path from the first line it prints and stops
 * it in the destructor. The waits block the calling thread.
 */
#include "app/demo_simulator.h"

#include <QDir>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

DemoSimulator::~DemoSimulator()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite request first; after two seconds without an exit the process is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool DemoSimulator::start(const QString &binDir, QString *error)
{
    const QString program = QDir(binDir).filePath(u"varo-sim"_s);
    m_process.setProgram(program);
    // The simulator's error output goes to the window's own, leaving standard output for the
    // device line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator must not outlive a window that is killed instead of closed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        *error = u"Cannot start %1: %2"_s.arg(program, m_process.errorString());
        return false;
    }
    // Output may arrive in pieces, so this waits for a whole line. Each wait has its own five
    // seconds.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(5000)) {
            *error = u"%1 did not name its device"_s.arg(program);
            return false;
        }
    }
    m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (m_devicePath.isEmpty()) {
        *error = u"%1 named no device"_s.arg(program);
        return false;
    }
    return true;
}
