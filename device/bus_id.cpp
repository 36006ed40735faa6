/*
 * Sets the ID before sending "ver", so the query goes out under it; an answer that fits no profile
 * gives VersionError.
 */
#include "device/bus_id.h"

#include "device/identification.h"
#include "link/link.h"

BusIdOutcome selectBusId(Link &link, int busId)
{
    link.setRs485Id(busId);
    BusIdOutcome outcome;
    outcome.identification = link.queryLogged(QStringLiteral("ver"));
    outcome.profile = profileFromIdentification(outcome.identification);
    if (outcome.profile == kUnidentifiedProfile)
        outcome.message = DeviceMessage::VersionError;
    return outcome;
}
