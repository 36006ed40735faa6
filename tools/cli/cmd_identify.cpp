/*
 * Finds the device behind a port and prints its speed, identification and profile on standard
 * output. It does without openSession, so it sets the bus mode and ID on the link itself, before
 * connectDevice uses that link. Device messages go to standard error and decide the exit code.
 */
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "link/serial_error.h"
#include "link/speeds.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"

namespace
{

void printIdentity(const QString &identification, int profile)
{
    out() << "identification " << identification << Qt::endl;
    out() << "profile " << profile << Qt::endl;
}

int reportMessage(DeviceMessage message)
{
    // Only None is silent and successful; NoDevice shares its exit code with a port error, and
    // other messages count as a refusal.
    if (message == DeviceMessage::None)
        return ExitDone;
    err() << deviceMessageText(message) << Qt::endl;
    return message == DeviceMessage::NoDevice ? ExitNoDevice : ExitRefused;
}

} // namespace

int runIdentify(const CliOptions &options)
{
    CliSession session;
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
    try {
        const ConnectOutcome connected = connectDevice(session.link, options.port);
        if (!connected.found)
            return reportMessage(connected.message);
        out() << "speed " << connected.speedIndex << ' ' << kBaudRates.at(connected.speedIndex)
              << Qt::endl;
        // A bus unit is only known once it is asked under its own ID.
        if (options.rs485 && options.idGiven) {
            const BusIdOutcome selected = selectBusId(session.link, options.id);
            printIdentity(selected.identification, selected.profile);
            return reportMessage(selected.message);
        }
        printIdentity(connected.identification, connected.profile);
        // A device that was found may still carry a message, so its identity is printed before the
        // exit code is settled.
        return reportMessage(connected.message);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}
