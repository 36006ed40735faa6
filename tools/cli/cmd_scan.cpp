#include "device/bus_scan.h"
#include "device/identification.h"
#include "link/serial_error.h"
#include "link/speeds.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"

namespace
{

// IDs 1 to 9 when no --id is given: the IDs the window's ID list offers.
constexpr int kDefaultLastId = 9;

QString idsText(const QList<int> &ids)
{
    return ids.size() == 1 ? QString::number(ids.first())
                           : QStringLiteral("%1-%2").arg(ids.first()).arg(ids.last());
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
    BusScanOutcome outcome;
    try {
        outcome = scanBus(session.link, request);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    for (const BusUnitFound &unit : outcome.units) {
        const QString profile = unit.profile == kUnidentifiedProfile
                                    ? QStringLiteral("?")
                                    : QString::number(unit.profile);
        out() << unit.id << ' ' << forOut(unit.identification) << " profile " << profile
              << Qt::endl;
    }
    if (!outcome.units.empty())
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
