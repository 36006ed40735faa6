/*
 * Starts the demo's controller through the launcher on Unix and as an in-process line elsewhere.
 * Whether m_line is set tells portName() and windowPort() which of the two is in use, so start()
 * has to come first.
 */
#include "app/demo.h"

#include "link/hardware_serial_port.h"
#include "sim/port/simulated_line.h"
#include "sim/port/simulated_serial_port.h"

#include <stdexcept>

Demo::Demo() = default;

Demo::~Demo() = default;

void Demo::start(const QString &binDir)
{
    QString error;
#ifdef Q_OS_UNIX
    if (!m_launcher.start(binDir, {}, &error))
        throw std::runtime_error(error.toStdString());
#else
    Q_UNUSED(binDir);
    m_line = SimulatedLine::start(QStringLiteral("varo-sim"), {}, &error);
    if (!m_line)
        throw std::runtime_error(error.toStdString());
#endif
}

QString Demo::portName() const
{
    return m_line ? m_line->name() : m_launcher.devicePath();
}

SerialPort *Demo::windowPort() const
{
    if (!m_line)
        return nullptr;
    // Each call creates a new port and keeps no pointer to it here.
    auto *system = new HardwareSerialPort;
    system->startEnumeration();
    return new SimulatedSerialPort(system);
}
