#pragma once

#include "tools/sim_launcher/sim_launcher.h"

#include <QStringList>
#include <QTemporaryDir>

// A varo-sim child process serving a pseudo-terminal, with its traffic transcript.
class SimProcess
{
public:
    explicit SimProcess(const QStringList &arguments = {});

    // False when the simulator did not start or printed no device path.
    bool started() const { return m_started; }
    QString path() const { return m_launcher.devicePath(); }

    // The transcript's lines: "> command received", "< reply sent", "# event".
    QStringList transcript() const;
    // The commands received, in order.
    QStringList received() const;
    // Sends a run-time control line ("fault silence", "fault clear") to the simulator.
    void control(const QString &line);
    void kill();

private:
    QTemporaryDir m_dir;
    SimLauncher m_launcher;
    bool m_started = false;
};
