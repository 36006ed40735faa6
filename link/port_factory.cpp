/*
 * Picks the port class from the form of the name alone and sets the name through the base
 * interface, opening nothing.
 */
#include "link/port_factory.h"

#include "link/hardware_serial_port.h"
#include "link/network_serial_port.h"
#include "link/port_address.h"

std::unique_ptr<SerialPort> makeSerialPort(const QString &name)
{
    std::unique_ptr<SerialPort> port;
    if (isPortAddress(name))
        port = std::make_unique<NetworkSerialPort>();
    else
        port = std::make_unique<HardwareSerialPort>();
    port->setPortName(name);
    return port;
}
