#pragma once

#include "link/serial_port.h"

#include <memory>

// The port a name asks for, with the name set: a serial device server's port for an address
// (rfc2217://HOST:PORT, tcp://HOST:PORT), the system's serial port for anything else (a device
// path, COMn). A malformed address still makes a network port, whose open says what is wrong.
std::unique_ptr<SerialPort> makeSerialPort(const QString &name);
