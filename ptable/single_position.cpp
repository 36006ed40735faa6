#include "ptable/single_position.h"

#include "link/link.h"
#include "ptable/table_commands.h"
#include "ptable/table_text.h"

namespace
{

const QString kAccepted = QStringLiteral("OK");

// The box an ending shows; the end marker and the entry bound show none, and neither does
// a stop, which the caller tells of.
std::optional<PtableNote> endingMessage(const TableRead &read, int n)
{
    switch (read.end) {
    case ReadEnd::NoData:
        return PtableMessage::SingleNoData;
    case ReadEnd::Silence:
        // A listing that stopped before its first line gave nothing at all: that is no read.
        if (read.lines.isEmpty())
            return PtableMessage::NothingRead;
        return PtableMessage::ReadComplete;
    case ReadEnd::EmptyReply:
        return PtableMessage::NothingRead;
    case ReadEnd::Rs485Timeout:
        return PtableMessage::Rs485Timeout;
    case ReadEnd::NotAPosition:
    case ReadEnd::Cut:
    case ReadEnd::Unending:
        return PtableNote(PtableMessage::ReadFailed, readFailureDetail(read, n));
    case ReadEnd::EndMarker:
    case ReadEnd::Bound:
    case ReadEnd::Stopped:
        break;
    }
    return std::nullopt;
}

} // namespace

SinglePositionSetOutcome setSinglePosition(Link &link, int n, const QString &position)
{
    SinglePositionSetOutcome outcome;
    if (!isPosition(position)) {
        outcome.messages.append(
            PtableNote(PtableMessage::NotAPosition, BadPosition{0, position}.detail()));
        return outcome;
    }
    const bool done = link.expectReply(clearCommand(n), kAccepted) == 0 &&
                      link.expectReply(writeCommand(n, position), kAccepted) == 0 &&
                      link.expectReply(reloadCommand(n), kAccepted) == 0;
    if (!done) {
        outcome.messages.append(PtableMessage::SetFailed);
        return outcome;
    }
    outcome.done = true;
    outcome.table = tableLines(position);
    return outcome;
}

SinglePositionReadOutcome readSinglePosition(Link &link, int n, bool silent)
{
    const TableRead read = link.rs485() ? readTableEntries(link, n) : listTable(link, n);
    SinglePositionReadOutcome outcome{read.lines, read.end, read.fault, std::nullopt, {}};
    const std::optional<PtableNote> message = endingMessage(read, n);
    if (message && !silent)
        outcome.messages.append(*message);
    // A read that failed gives no position and tells of nothing but its failure.
    if (readFailed(read.end))
        return outcome;
    if (read.lines.size() == 1)
        outcome.position = read.lines.first();
    else if (read.lines.size() > 1 && !silent)
        outcome.messages.append(PtableMessage::NotSinglePosition);
    return outcome;
}
