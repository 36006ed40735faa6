/*
 * Moves controller and port to a new speed in an order that keeps them able to talk. The "sum"
 * command and its confirmation travel at the old speed, then the port is reopened at the new one,
 * and only then may "fsp" go out to store it. Both commands run through exchange, which reports
 * them to the panels and the log.
 */
#include "device/speed_change.h"

#include "link/command_line.h"
#include "link/link.h"

namespace
{

QString exchange(Link &link, const QString &command, const StatusPanels &showStatus)
{
    const QString reply = link.transact(command);
    // The panels are optional: an empty function is skipped, while the log lines are written
    // either way.
    if (showStatus)
        showStatus(command, reply);
    link.logLine(command);
    link.logLine(reply);
    return reply;
}

bool confirmsChange(const QString &reply)
{
    const QString confirmation = speedChangeConfirmation();
    // Only the beginning has to match, so text after the confirmation does no harm.
    return reply.size() >= confirmation.size() && reply.startsWith(confirmation);
}

} // namespace

QString speedChangeConfirmation()
{
    return QStringLiteral("UART Change Done");
}

SpeedChangeOutcome changeLinkSpeed(Link &link, int speedIndex, bool store,
                                   const StatusPanels &showStatus)
{
    SpeedChangeOutcome outcome;
    // Refused before "sum" goes out: the controller would move and the line could not follow.
    if (!link.port().canSetSpeed()) {
        outcome.message = DeviceMessage::SpeedNotSettable;
        return outcome;
    }
    const QString command = commandLine(u"sum", {QString::number(speedIndex)});
    if (!confirmsChange(exchange(link, command, showStatus))) {
        outcome.message = DeviceMessage::SetFailed;
        return outcome;
    }
    // A port that can change speed while open keeps its connection; another must be closed before
    // it is opened again.
    if (!link.port().changesSpeedOpen())
        link.close();
    link.openAtSpeed(speedIndex);
    outcome.changed = true;
    if (!store) {
        outcome.message = DeviceMessage::Success;
        return outcome;
    }
    // A failed store does not undo the change: changed stays true beside SetFailed, so a caller
    // must read both to know the port's speed.
    const bool stored = exchange(link, QStringLiteral("fsp"), showStatus) == u"OK";
    outcome.message = stored ? DeviceMessage::Success : DeviceMessage::SetFailed;
    return outcome;
}
