#include "tests/support/sim_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace
{

QString simBinary()
{
    const QByteArray dir = qgetenv("VARO_BIN_DIR");
    return QString::fromLocal8Bit(dir) + QStringLiteral("/varo-sim");
}

} // namespace

SimProcess::SimProcess(const QStringList &arguments)
{
    QStringList args = arguments;
    args << QStringLiteral("--transcript") << m_dir.filePath(QStringLiteral("transcript.txt"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(simBinary(), args);
    if (!m_process.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(5000);
    while (!m_process.canReadLine() && !deadline.hasExpired())
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

SimProcess::~SimProcess()
{
    kill();
}

void SimProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void SimProcess::control(const QString &line)
{
    m_process.write(line.toLocal8Bit() + '\n');
    m_process.waitForBytesWritten(1000);
    // The simulator reads its control lines between commands; give it a moment.
    QThread::msleep(50);
}

QStringList SimProcess::transcript() const
{
    QFile file(m_dir.filePath(QStringLiteral("transcript.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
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
