/*
 * Scans a port for a device, prints its speed, identification and profile, and turns the resulting
 * message into an exit code. With RS485 and a given ID, the scan only finds the bus; a second
 * query under that ID supplies the identity. The identity goes to standard output before the
 * message is judged, so an unrecognised version is still shown although the run fails.
 */
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/unit_scope.h"
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "link/reply_check.h"
#include "link/serial_error.h"
#include "link/speeds.h"

namespace
{

void printIdentity(const QString &identification, int profile)
{
    out() << "identification " << forOut(identification) << Qt::endl;
    out() << "profile " << profile << Qt::endl;
}

// Only None counts as success here. Even Success falls through to the plain message text and exit
// code 1.
int reportMessage(DeviceMessage message, const CliOptions &options, const QString &identification)
{
    switch (message) {
    case DeviceMessage::None:
        return ExitDone;
    case DeviceMessage::NoDevice:
        err() << noDeviceText(options) << Qt::endl;
        return ExitNoDevice;
    case DeviceMessage::VersionError:
        err() << versionErrorText(identification) << Qt::endl;
        return ExitRefused;
    case DeviceMessage::Success:
    case DeviceMessage::SetFailed:
    case DeviceMessage::SpeedNotSettable:
        break;
    }
    err() << deviceMessageText(message) << Qt::endl;
    return ExitRefused;
}

} // namespace

int runIdentify(const CliOptions &options)
{
    CliSession session;
    // Set before the scan, which already talks over this link.
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
    try {
        // openSession would not hand back the speed index and the message, which are both needed
        // below.
        const ConnectOutcome connected = connectDevice(session.link, options.port);
        if (!connected.found)
            return reportMessage(connected.message, options, {});
        // A raw TCP server's line runs at whatever speed the server sets.
        const QString speed = connected.speedIndex < 0
                                  ? QStringLiteral("speed - (the server's)")
                                  : QStringLiteral("speed %1 %2")
                                        .arg(connected.speedIndex)
                                        .arg(kBaudRates.at(connected.speedIndex));
        // A bus unit is only known once it is asked under its own ID.
        if (options.rs485 && options.idGiven) {
            const BusIdOutcome selected = selectBusId(session.link, options.id);
            // A silent unit ends the run before the speed line, so standard output stays empty
            // even though the scan found the bus.
            if (!answer(session.link.lastExchange())) {
                err() << deviceMessageText(DeviceMessage::NoDevice) << " ("
                      << forErr(replyFault(session)) << ')' << Qt::endl;
                return ExitNoDevice;
            }
            noteIdentity(selected.identification, selected.profile);
            out() << speed << Qt::endl;
            printIdentity(selected.identification, selected.profile);
            return reportMessage(selected.message, options, selected.identification);
        }
        // On a bus without a given ID, options.id is only the default 1, so the scan's answer is
        // not noted as a unit's identity.
        if (!options.rs485)
            noteIdentity(connected.identification, connected.profile);
        out() << speed << Qt::endl;
        printIdentity(connected.identification, connected.profile);
        // Same exit code as reportMessage would give; only the text differs, to point at --id.
        if (options.rs485 && connected.message == DeviceMessage::VersionError) {
            err() << deviceMessageText(connected.message)
                  << " (the bus answered; a unit is identified under its own ID, give --id N)"
                  << Qt::endl;
            return ExitRefused;
        }
        return reportMessage(connected.message, options, connected.identification);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}

PreparedCommand prepareIdentify(const CliOptions &)
{
    // Nothing is checked ahead: the job is set, so runPrepared returns its result and not this
    // ExitDone.
    return {ExitDone, runIdentify};
}
