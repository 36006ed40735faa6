/*
 * Replaces a controller table by clearing it and sending the positions one command at a time,
 * after checking all of them so that a refused list sends nothing.
 */
#include "ptable/table_write.h"

#include "link/link.h"
#include "ptable/table_commands.h"
#include "ptable/table_text.h"

namespace
{

const QString kAccepted = QStringLiteral("OK");

} // namespace

std::optional<PtableNote> tableWriteRefusal(const QStringList &lines)
{
    if (const std::optional<BadPosition> bad = firstBadPosition(lines))
        return PtableNote(PtableMessage::NotAPosition, bad->detail());
    if (lines.size() > kMaxTablePositions)
        return PtableMessage::TooManyPositions;
    return std::nullopt;
}

TableWriteOutcome writeTable(Link &link, int n, const QStringList &lines, bool silent,
                             const ProgressReport &progress)
{
    TableWriteOutcome outcome;
    if (const auto refusal = tableWriteRefusal(lines)) {
        outcome.messages.append(*refusal);
        return outcome;
    }
    // One clear plus one command per line: three lines make 4 commands, reported as 1, 2 and 3
    // before the lines and as 4 once all are accepted. An empty list sends just the clear.
    const int commands = int(lines.size()) + 1;
    bool accepted = link.expectReply(clearCommand(n), kAccepted) == 0;
    // The first refusal stops the loop when the clear and earlier lines may already be in effect,
    // so written = false does not mean that the old table is still there.
    for (qsizetype i = 0; accepted && i < lines.size(); ++i) {
        reportProgress(progress, int(i) + 1, commands);
        accepted = link.expectReply(writeCommand(n, lines.at(i)), kAccepted) == 0;
    }
    if (accepted)
        reportProgress(progress, commands, commands);
    outcome.written = accepted;
    if (!accepted)
        outcome.messages.append(PtableMessage::SetFailed);
    else if (!silent)
        outcome.messages.append(PtableMessage::SetComplete);
    return outcome;
}

QString reloadTable(Link &link, int n)
{
    return link.queryLogged(reloadCommand(n));
}
