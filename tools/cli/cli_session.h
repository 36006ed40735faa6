#pragma once

#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "tools/cli/cli_options.h"

#include <QTextStream>
#include <optional>

// The port, the traffic log and the link that one command-line run works with. A run that
// sent commands and got not a single byte back ends by saying so on standard error.
struct CliSession {
    ~CliSession();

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

// Text from the device or a file as it is to be written to standard output or standard
// error: where that stream is a terminal, every control character is written as \xHH so
// that the text cannot drive the terminal; to a pipe or a file it goes as it came.
QString forOut(const QString &text);
QString forErr(const QString &text);

// The window's message, followed by its English meaning and the facts that help.
QString noDeviceText(const CliOptions &options);
QString versionErrorText(const QString &identification);

// Prints the traffic-log lines added since line `from`.
void printLogSince(const CliSession &session, int from);
