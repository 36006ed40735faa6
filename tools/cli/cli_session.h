#pragma once

#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "tools/cli/cli_options.h"

#include <QTextStream>

// The port, the traffic log and the link that one command-line run works with.
struct CliSession {
    HardwareSerialPort port;
    TrafficLog log;
    Link link{port, log};
};

QTextStream &out();
QTextStream &err();

// Opens the port of the options on the way they name, ready for commands. Returns
// ExitDone, or the exit code after printing why it failed.
int openSession(const CliOptions &options, CliSession &session);

// Prints the traffic-log lines added since line `from`.
void printLogSince(const CliSession &session, int from);
