#pragma once

#include <QProcess>
#include <QString>

// The simulated controller started for --demo: varo-sim from the program's own folder,
// whose first output line names the device to connect to. Stopped with the program.
class DemoSimulator
{
public:
    DemoSimulator() = default;
    ~DemoSimulator();

    // Starts the simulator and waits for its device path; false with a reason on failure.
    bool start(const QString &binDir, QString *error);
    QString devicePath() const { return m_devicePath; }

private:
    QProcess m_process;
    QString m_devicePath;
};
