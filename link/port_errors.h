#pragma once

#include "link/serial_error.h"

#include <QString>

// What a port was doing when it failed.
enum class PortOperation { Read, Write, Purge };

// The error of a port whose other end went away while it was open: a device unplugged, a
// pseudo-terminal closed, a network connection dropped.
SerialError portVanishedError(const QString &port, PortOperation operation);
// The error of an operation that failed for the system's reason.
SerialError portFailedError(const QString &port, PortOperation operation, const QString &reason);
