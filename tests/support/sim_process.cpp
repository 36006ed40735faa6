#include "tests/support/sim_process.h"

#include "tests/support/test_bin_dir.h"

#include <QFile>
#include <QThread>

namespace
{

const QString kTranscript = QStringLiteral("transcript.txt");

} // namespace

SimProcess::SimProcess(const QStringList &arguments)
{
    m_started =
        m_launcher.start(testBinDir(), arguments + QStringList{QStringLiteral("--transcript"),
                                                               m_dir.filePath(kTranscript)});
}

void SimProcess::kill()
{
    m_launcher.stop();
}

void SimProcess::control(const QString &line)
{
    m_launcher.writeLine(line);
    // The simulator reads its control lines between commands; give it a moment.
    QThread::msleep(50);
}

QStringList SimProcess::transcript() const
{
    QFile file(m_dir.filePath(kTranscript));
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
