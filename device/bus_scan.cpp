/*
 * Finds units by setting one requested ID after another on the link and sending "ver". scanBus
 * chooses the speeds and opens the port where needed, askRange asks the IDs and appends to the
 * outcome's unit list, and LinkKept puts the link's settings back on return as well as on an
 * exception.
 */
#include "device/bus_scan.h"

#include "device/connect_sequence.h"
#include "device/identification.h"
#include "link/link.h"
#include "link/reply_check.h"
#include "link/serial_error.h"
#include "link/speeds.h"

namespace
{

// Restores what the scan changes on the link, however the scan ends.
class LinkKept
{
public:
    explicit LinkKept(Link &link)
        : m_link(link), m_rs485(link.rs485()), m_id(link.rs485Id()), m_wasOpen(link.connected())
    {
    }
    ~LinkKept()
    {
        m_link.setRs485(m_rs485);
        m_link.setRs485Id(m_id);
        if (!m_wasOpen)
            m_link.close();
    }
    LinkKept(const LinkKept &) = delete;
    LinkKept &operator=(const LinkKept &) = delete;

private:
    Link &m_link;
    bool m_rs485;
    int m_id;
    bool m_wasOpen;
};

void askRange(Link &link, const BusScanRequest &request, int done, int total,
              std::vector<BusUnitFound> &units)
{
    for (const int id : request.ids) {
        if (request.progress)
            request.progress(done++, total);
        link.setRs485Id(id);
        link.queryLogged(QStringLiteral("ver"));
        const std::optional<QString> reply = answer(link.lastExchange());
        if (!reply || *reply == u"ERR" || reply->startsWith(u"RS485 Timeout"))
            continue;
        units.push_back({id, *reply, profileFromIdentification(*reply)});
        if (request.found)
            request.found(units.back());
    }
}

} // namespace

BusScanOutcome scanBus(Link &link, const BusScanRequest &request)
{
    BusScanOutcome outcome;
    // Must come before setRs485, or the way recorded for restoring would be the scan's own.
    const LinkKept kept(link);
    link.setRs485(true);
    const int perSpeed = int(request.ids.size());
    try {
        if (link.connected()) {
            askRange(link, request, 0, perSpeed, outcome.units);
            if (!outcome.units.empty())
                outcome.speedIndex = request.speedIndex;
        } else {
            const int first = request.speedIndex >= 0 ? request.speedIndex : 0;
            const int last =
                request.speedIndex >= 0 ? request.speedIndex : int(kBaudRates.size()) - 1;
            const int total = perSpeed * (last - first + 1);
            link.port().setPortName(request.portName);
            // A unit found ends the loop only after the remaining IDs were asked at that speed
            // too, so the units listed share one speed.
            for (int speed = first; speed <= last && outcome.units.empty(); ++speed) {
                link.openAtSpeed(speed);
                // A half line some unit may have collected is discarded first.
                link.transact(wakeUpLine());
                // The count runs on across speeds: with 10 IDs and 3 speeds, the second speed
                // starts at 10 of 30.
                askRange(link, request, perSpeed * (speed - first), total, outcome.units);
                if (!outcome.units.empty())
                    outcome.speedIndex = speed;
            }
        }
    } catch (const SerialError &) {
        // This closes a link that was open before the scan too; LinkKept then restores way and ID
        // but does not reopen it.
        link.close();
        throw;
    }
    if (outcome.units.empty())
        outcome.message = DeviceMessage::NoDevice;
    return outcome;
}
