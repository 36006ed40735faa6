#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// varo-sim as a child process: started from a given folder, it names the pseudo-terminal
// it serves on its first output line. It is stopped when the launcher goes, and also when
// the program that started it dies without stopping it.
class SimLauncher
{
public:
    SimLauncher() = default;
    ~SimLauncher();

    // Starts binDir/varo-sim with the arguments and waits up to 5 s for its device path;
    // false, with the reason in error when given, if it does not start or names no device.
    bool start(const QString &binDir, const QStringList &arguments, QString *error = nullptr);
    QString devicePath() const { return m_devicePath; }

    // Writes one line to the simulator's standard input, where it reads run-time controls.
    void writeLine(const QString &line);
    // Asks the simulator to end, and kills it when it has not ended within 2 s.
    void stop();

private:
    QProcess m_process;
    QString m_devicePath;
};
