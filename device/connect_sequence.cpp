#include "device/connect_sequence.h"

#include "device/identification.h"
#include "link/link.h"
#include "link/serial_error.h"
#include "link/speeds.h"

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

bool scanRs232(Link &link, ConnectOutcome &outcome)
{
    for (int speed = 0; speed < int(kBaudRates.size()); ++speed) {
        const QString reply = probe(link, speed);
        if (isControllerReply(reply)) {
            outcome.speedIndex = speed;
            outcome.identification = reply;
            return true;
        }
        link.close();
    }
    return false;
}

bool tryRs485(Link &link, ConnectOutcome &outcome)
{
    const QString reply = probe(link, 0);
    if (!isRs485Reply(reply)) {
        link.close();
        return false;
    }
    link.transact(QStringLiteral("typ 0 1"));
    outcome.speedIndex = 0;
    outcome.identification = kRs485Identification.toString();
    return true;
}

} // namespace

QString wakeUpLine()
{
    return QString(8, QLatin1Char(' '));
}

ConnectOutcome connectDevice(Link &link, const QString &portName)
{
    ConnectOutcome outcome;
    if (portName.isEmpty()) {
        outcome.message = DeviceMessage::NoDevice;
        return outcome;
    }
    link.port().setPortName(portName);
    try {
        outcome.found = link.rs485() ? tryRs485(link, outcome) : scanRs232(link, outcome);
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
