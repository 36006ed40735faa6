#include "ptable/table_read.h"

#include "link/link.h"
#include "ptable/table_commands.h"
#include "ptable/table_text.h"

namespace
{

const QString kNoData = QStringLiteral("No Data!");
const QString kTheEnd = QStringLiteral("The End!");
const QString kNoEntry = QStringLiteral("H8001");
const QString kBusTimeout = QStringLiteral("RS485 Timeout");

PtableMessage tableReadMessage(ReadEnd end)
{
    switch (end) {
    case ReadEnd::NoData:
        return PtableMessage::NoData;
    case ReadEnd::EmptyReply:
        return PtableMessage::NothingRead;
    case ReadEnd::Rs485Timeout:
        return PtableMessage::Rs485Timeout;
    case ReadEnd::EndMarker:
    case ReadEnd::Bound:
    case ReadEnd::Silence:
        break;
    }
    return PtableMessage::ReadComplete;
}

} // namespace

bool readReachedEnd(ReadEnd end)
{
    return end == ReadEnd::NoData || end == ReadEnd::EndMarker || end == ReadEnd::Bound;
}

bool noEntryReply(const QString &reply)
{
    return reply.startsWith(kNoEntry);
}

TableRead listTable(Link &link, int n, ListingLog log, const ProgressReport &progress)
{
    const bool logged = log == ListingLog::Logged;
    const QString command = listCommand(n);
    link.sendCommand(command);
    if (logged)
        link.logLine(command);
    TableRead read;
    for (;;) {
        const QString line = link.readReplyLine();
        if (line.startsWith(kNoData) || line.startsWith(kTheEnd)) {
            if (logged)
                link.logLine(line);
            read.end = line.startsWith(kNoData) ? ReadEnd::NoData : ReadEnd::EndMarker;
            return read;
        }
        if (line.isEmpty()) {
            read.end = ReadEnd::Silence;
            return read;
        }
        read.lines.append(line);
        if (logged)
            link.logLine(line);
        reportProgress(progress, int(read.lines.size()), 0);
    }
}

TableRead readTableEntries(Link &link, int n, const ProgressReport &progress)
{
    TableRead read;
    for (int k = 1;; ++k) {
        reportProgress(progress, k - 1, kMaxTablePositions);
        const QString reply = link.queryLogged(entryCommand(n, k));
        if (noEntryReply(reply)) {
            read.end = k == 1 ? ReadEnd::NoData : ReadEnd::EndMarker;
            return read;
        }
        if (reply.isEmpty()) {
            read.end = ReadEnd::EmptyReply;
            return read;
        }
        if (reply.startsWith(kBusTimeout)) {
            read.end = ReadEnd::Rs485Timeout;
            return read;
        }
        read.lines.append(reply);
        if (k >= kMaxTablePositions) {
            read.end = ReadEnd::Bound;
            return read;
        }
    }
}

TableReadOutcome readTable(Link &link, int n, bool silent, const ProgressReport &progress)
{
    const TableRead read = link.rs485() ? readTableEntries(link, n, progress)
                                        : listTable(link, n, ListingLog::Logged, progress);
    TableReadOutcome outcome{read.lines, read.end, {}};
    // A listing that stopped before its first line gave nothing at all: that is no read.
    if (!silent)
        outcome.messages.append(read.end == ReadEnd::Silence && read.lines.isEmpty()
                                    ? PtableMessage::NothingRead
                                    : tableReadMessage(read.end));
    return outcome;
}
