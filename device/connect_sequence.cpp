#include "device/connect_sequence.h"

#include "device/identification.h"
#include "link/link.h"
#include "link/serial_error.h"
#include "link/speeds.h"

#include <optional>

namespace
{

// The bus units answer "idn" only with their bus type; this text stands in for an
// identification, and it is deliberately not in the table.
constexpr QStringView kRs485Identification = u"0 1 3";

QString probe(Link &link, int speedIndex)
{
    link.openAtSpeed(speedIndex);
    link.transact(wakeUpLine());
    return link.transact(QStringLiteral("idn"));
}

bool scanRs232(Link &link, int first, int last, ConnectOutcome &outcome)
{
    // A raw TCP server's line runs at the server's speed: one try tells.
    const bool settable = link.port().canSetSpeed();
    if (!settable)
        last = first;
    for (int speed = first; speed <= last; ++speed) {
        const QString reply = probe(link, speed);
        if (isControllerReply(reply)) {
            outcome.speedIndex = settable ? speed : -1;
            outcome.identification = reply;
            return true;
        }
        // A server's connection stays up; the next open sets the next speed on it.
        if (speed == last || !link.port().changesSpeedOpen())
            link.close();
    }
    return false;
}

bool tryRs485(Link &link, int speed, ConnectOutcome &outcome)
{
    const QString reply = probe(link, speed);
    if (!isRs485Reply(reply)) {
        link.close();
        return false;
    }
    link.transact(QStringLiteral("typ 0 1"));
    outcome.speedIndex = link.port().canSetSpeed() ? speed : -1;
    outcome.identification = kRs485Identification.toString();
    return true;
}

ConnectOutcome connectAtSpeeds(Link &link, const QString &portName, std::optional<int> only)
{
    ConnectOutcome outcome;
    if (portName.isEmpty()) {
        outcome.message = DeviceMessage::NoDevice;
        return outcome;
    }
    link.port().setPortName(portName);
    try {
        if (link.rs485())
            outcome.found = tryRs485(link, only.value_or(0), outcome);
        else
            outcome.found = scanRs232(link, only.value_or(0),
                                      only.value_or(int(kBaudRates.size()) - 1), outcome);
    } catch (const SerialError &) {
        link.close();
        throw;
    }
    if (!outcome.found) {
        outcome.message = DeviceMessage::NoDevice;
        return outcome;
    }
    outcome.profile = profileFromIdentification(outcome.identification);
    if (outcome.profile == kUnidentifiedProfile)
        outcome.message = DeviceMessage::VersionError;
    return outcome;
}

} // namespace

QString wakeUpLine()
{
    return QString(8, QLatin1Char(' '));
}

ConnectOutcome connectDevice(Link &link, const QString &portName)
{
    return connectAtSpeeds(link, portName, std::nullopt);
}

ConnectOutcome connectAtSpeed(Link &link, const QString &portName, int speedIndex)
{
    return connectAtSpeeds(link, portName, speedIndex);
}
