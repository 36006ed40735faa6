#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A varo-sim child process serving a pseudo-terminal, with its traffic transcript.
class SimProcess
{
public:
    explicit SimProcess(const QStringList &arguments = {});
    ~SimProcess();

    // False when the simulator did not start or printed no device path.
    bool started() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // The transcript's lines: "> command received", "< reply sent", "# event".
    QStringList transcript() const;
    // The commands received, in order.
    QStringList received() const;
    // Sends a run-time control line ("fault silence", "fault clear") to the simulator.
    void control(const QString &line);
    void kill();

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_path;
};
