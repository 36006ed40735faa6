/*
 * Runs a simulated controller, either as a launched program or as a line inside the test process,
 * and reads back what it received. Both kinds write a transcript into a temporary folder, and the
 * lists of commands come from that file. To know that earlier traffic has been taken in,
 * drainedSince sends a closing command over a new link and waits for it to show up in the
 * transcript.
 */
#include "tests/support/sim_process.h"

#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "sim/port/simulated_line.h"
#include "sim/port/simulated_serial_port.h"
#include "tests/support/test_bin_dir.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace
{

const QString kTranscript = QStringLiteral("transcript.txt");
// No command of the utility looks like this, so its line marks the end of what went before.
const QString kClosing = QStringLiteral("drained");
const QString kClosingLine = QStringLiteral("> ") + kClosing;
constexpr int kClosingWaitMs = 5000;

// The index of the last command line at or after `from`, -1 when there is none.
qsizetype lastCommand(const QStringList &lines, qsizetype from)
{
    for (qsizetype i = lines.size() - 1; i >= from; --i) {
        if (lines.at(i).startsWith(QLatin1String("> ")))
            return i;
    }
    return -1;
}

} // namespace

QStringList SimTraffic::commands() const
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("> ")))
            found.append(line.mid(2));
    }
    return found;
}

QStringList SimTraffic::ignored() const
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("# ignored ")))
            found.append(line);
    }
    return found;
}

bool SimProcess::inProcess()
{
#ifdef Q_OS_WIN
    return true;
#else
    // Any other value, or none, selects the launched program.
    return qEnvironmentVariable("VARO_TEST_SIM") == QLatin1String("in-process");
#endif
}

SerialPort *SimProcess::windowPort()
{
    return inProcess() ? newPort() : nullptr;
}

// The caller owns the port; drainedSince, for one, holds it in a unique_ptr.
SerialPort *SimProcess::newPort()
{
    if (inProcess())
        return new SimulatedSerialPort(new HardwareSerialPort);
    return new HardwareSerialPort;
}

SimProcess::SimProcess(const QStringList &arguments)
{
    const QStringList withTranscript =
        arguments + QStringList{QStringLiteral("--transcript"), m_dir.filePath(kTranscript)};
    if (!inProcess()) {
        m_started = m_launcher.start(testBinDir(), withTranscript);
        return;
    }
    // A name no system port has, different for every simulator of the run.
    static QAtomicInt count;
    // The counter returns its old value, so the first name is varo-sim-1.
    const QString name = QStringLiteral("varo-sim-%1").arg(count.fetchAndAddRelaxed(1) + 1);
    QString error;
    m_line = SimulatedLine::start(name, withTranscript, &error);
    if (!m_line)
        qWarning("%s", qPrintable(error));
    m_started = m_line != nullptr;
}

SimProcess::~SimProcess() = default;

QString SimProcess::path() const
{
    return m_line ? m_line->name() : m_launcher.devicePath();
}

void SimProcess::kill()
{
    if (m_line)
        m_line->stop();
    else
        m_launcher.stop();
}

void SimProcess::control(const QString &line)
{
    if (m_line) {
        m_line->control(line);
        return;
    }
    m_launcher.writeLine(line);
    // The simulator reads its control lines between commands; give it a moment.
    QThread::msleep(50);
}

QStringList SimProcess::transcript() const
{
    QFile file(m_dir.filePath(kTranscript));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so a position in the transcript counts non-empty lines only.
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SimProcess::received() const
{
    QStringList commands;
    for (const QString &line : transcript()) {
        if (line.startsWith(QLatin1String("> ")))
            commands.append(line.mid(2));
    }
    return commands;
}

// The mark is a position in transcript(), such as its size before the action under test; lines
// before it are left out of the result.
SimTraffic SimProcess::drainedSince(qsizetype mark, int speedIndex) const
{
    QString failure;
    {
        // The block ends the closing link and its port before the transcript is polled.
        const std::unique_ptr<SerialPort> owned(newPort());
        SerialPort &port = *owned;
        TrafficLog log;
        Link link(port, log);
        port.setPortName(path());
        try {
            link.openAtSpeed(speedIndex);
            link.transact(kClosing);
        } catch (const SerialError &error) {
            // A serial failure becomes the last line of the result instead of an exception, and
            // the wait below is skipped.
            failure = QStringLiteral("(no closing command: %1)").arg(error.text());
        }
    }
    QStringList lines = transcript();
    qsizetype closing = -1;
    const QDeadlineTimer deadline(kClosingWaitMs);
    while (failure.isEmpty()) {
        // Searching from the mark keeps the closing command of an earlier drain from being taken
        // for this one.
        closing = lastCommand(lines, mark);
        // Bytes left without their carriage return run into the closing command.
        if (closing >= 0 && lines.at(closing).endsWith(kClosing))
            break;
        // Tested after the search, so the transcript read last is still looked at before giving
        // up.
        if (deadline.hasExpired()) {
            failure = QStringLiteral("(the closing command never arrived)");
            break;
        }
        QThread::msleep(10);
        lines = transcript();
    }
    SimTraffic traffic;
    if (!failure.isEmpty()) {
        traffic.lines = lines.mid(mark);
        traffic.lines.append(failure);
        return traffic;
    }
    const bool clean = lines.at(closing) == kClosingLine;
    traffic.lines = lines.mid(mark, closing - mark + (clean ? 0 : 1));
    return traffic;
}
