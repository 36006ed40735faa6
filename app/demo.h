#pragma once

#include "tools/sim_launcher/sim_launcher.h"

#include <QString>
#include <memory>

class SerialPort;
class SimulatedLine;

// The simulated controller of --demo: varo-sim on a pseudo-terminal where the system has
// them, else (Windows) the same controller served inside the window's own process.
class Demo
{
public:
    Demo();
    ~Demo();

    // Starts the controller; throws std::runtime_error with the reason when it cannot.
    void start(const QString &binDir);
    // The name the port list shows first and the window opens.
    QString portName() const;
    // The port the window works through: nullptr, for the window's own system port, when
    // the controller is on a pseudo-terminal; else a port that opens the controller by its
    // name and every other name on the system's port.
    SerialPort *windowPort() const;

private:
    SimLauncher m_launcher;
    std::shared_ptr<SimulatedLine> m_line;
};
