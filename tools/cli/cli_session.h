#pragma once

#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "tools/cli/cli_options.h"

#include <QTextStream>
#include <optional>

// The port, the traffic log and the link that one command-line run works with.
struct CliSession {
    HardwareSerialPort port;
    TrafficLog log;
    Link link{port, log};
    // The profile the connect scan found; nothing when the speed was given and no scan ran.
    std::optional<int> scannedProfile;
};

QTextStream &out();
QTextStream &err();

// Opens the port of the options on the way they name, ready for commands. Returns
// ExitDone, or the exit code after printing why it failed.
int openSession(const CliOptions &options, CliSession &session);

// The device profile, once the connect scan has run: a bus unit is asked under its own ID
// first, since the scan alone cannot tell the units apart. Nothing without a scan.
std::optional<int> identifiedProfile(const CliOptions &options, CliSession &session);

// The text with every control character written as \xHH, so that what a device or a
// file holds cannot drive the terminal.
QString terminalSafe(const QString &text);

// Prints the traffic-log lines added since line `from`.
void printLogSince(const CliSession &session, int from);
