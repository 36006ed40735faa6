/*
 * Asks a list of bus IDs for their units and prints one line for each unit reported. Arguments and
 * IDs are checked first, then scanBus runs with two callbacks, one for the progress text and one
 * that collects the units. Each way out clears the progress text before it prints the units.
 */
#include "device/bus_scan.h"
#include "device/identification.h"
#include "link/link.h"
#include "link/serial_error.h"
#include "link/speeds.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"
#include "tools/cli/terminal_progress.h"

#include <algorithm>
#include <vector>

namespace
{

// IDs 1 to 9 when no --id is given: the IDs the window's ID list offers.
constexpr int kDefaultLastId = 9;

// The list must not be empty, which runScan ensures by filling in the default IDs. A lone 5 gives
// "5", the default list gives "1-9".
QString idsText(const QList<int> &ids)
{
    return ids.size() == 1 ? QString::number(ids.first())
                           : QStringLiteral("%1-%2").arg(ids.first()).arg(ids.last());
}

void printUnits(const std::vector<BusUnitFound> &units)
{
    for (const BusUnitFound &unit : units) {
        const QString profile = unit.profile == kUnidentifiedProfile
                                    ? QStringLiteral("?")
                                    : QString::number(unit.profile);
        out() << unit.id << ' ' << forOut(unit.identification) << " profile " << profile
              << Qt::endl;
    }
}

} // namespace

int runScan(const CliOptions &options)
{
    if (!options.args.isEmpty()) {
        err() << "scan takes no arguments; the IDs come from --id" << Qt::endl;
        return ExitUsage;
    }
    if (!options.rs485) {
        err() << "scan asks the units of an RS485 bus: give --rs485" << Qt::endl;
        return ExitUsage;
    }
    QList<int> ids = options.ids;
    if (ids.isEmpty()) {
        for (int id = kFirstBusId; id <= kDefaultLastId; ++id)
            ids.append(id);
    }
    // Checked before scanBus runs, so one ID out of range refuses the whole scan, not just that
    // ID.
    for (const int id : ids) {
        if (id < kFirstBusId || id > kLastBusId) {
            err() << "scan asks bus IDs " << kFirstBusId << " to " << kLastBusId << "; " << id
                  << " is not one" << Qt::endl;
            return ExitUsage;
        }
    }
    CliSession session;
    BusScanRequest request;
    request.portName = options.port;
    request.ids = ids;
    request.speedIndex = options.speed;
    // A scan of a silent bus takes a reply wait per ID and speed: a terminal sees how far.
    TerminalProgress progress(QString{});
    // A negative speed means none was chosen; progress then counts from index 0.
    const int firstSpeed = std::max(options.speed, 0);
    // Counts on every ID being asked at one speed before the next speed. With IDs 1 to 9, no
    // chosen speed and done = 13, 13 / 9 gives speed index 1 and 13 % 9 gives position 4: ID 5,
    // shown as 5 of 9. The lambda refers to locals, so it must not be called after runScan
    // returns.
    request.progress = [&progress, &ids, firstSpeed](int done, int) {
        const int perSpeed = int(ids.size());
        const int speed = firstSpeed + done / perSpeed;
        progress.showText(QStringLiteral("scan: ID %1 (%2 of %3) at %4 baud")
                              .arg(ids.at(done % perSpeed))
                              .arg(done % perSpeed + 1)
                              .arg(perSpeed)
                              .arg(kBaudRates.at(std::size_t(speed))));
    };
    // Filled by the callback as units answer, so that those found before an exception can still be
    // printed in the handlers below.
    std::vector<BusUnitFound> found;
    request.found = [&found](const BusUnitFound &unit) { found.push_back(unit); };
    try {
        scanBus(session.link, request);
    } catch (const SerialError &error) {
        progress.clear();
        printUnits(found);
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    } catch (const LinkStopped &) {
        progress.clear();
        printUnits(found);
        return stoppedRun(QStringLiteral("scan stopped; %1 found so far")
                              .arg(found.size() == 1
                                       ? QStringLiteral("1 unit")
                                       : QStringLiteral("%1 units").arg(found.size())));
    }
    progress.clear();
    printUnits(found);
    // The scan ran through without a port error, so finding nobody is ExitRefused here and not
    // ExitNoDevice.
    if (!found.empty())
        return ExitDone;
    const QString speeds = options.speed >= 0
                               ? QString::number(kBaudRates[std::size_t(options.speed)])
                               : QString::number(kBaudRates.front()) + QStringLiteral(" to ") +
                                     QString::number(kBaudRates.back());
    err() << deviceMessageText(DeviceMessage::NoDevice)
          << QStringLiteral(" (no unit answered on %1 at %2 baud, IDs %3)")
                 .arg(forErr(options.port), speeds, idsText(ids))
          << Qt::endl;
    return ExitRefused;
}
