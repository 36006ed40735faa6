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

TableRead listTable(Link &link, int n)
{
    const QString command = listCommand(n);
    link.sendCommand(command);
    link.logLine(command);
    TableRead read;
    for (;;) {
        const QString line = link.readReplyLine();
        if (line.startsWith(kNoData) || line.startsWith(kTheEnd)) {
            link.logLine(line);
            read.end = line.startsWith(kNoData) ? ReadEnd::NoData : ReadEnd::EndMarker;
            return read;
        }
        if (line.isEmpty()) {
            read.end = ReadEnd::Silence;
            return read;
        }
        read.lines.append(line);
        link.logLine(line);
    }
}

TableRead readTableEntries(Link &link, int n)
{
    TableRead read;
    for (int k = 1;; ++k) {
        const QString reply = link.queryLogged(entryCommand(n, k));
        if (reply.startsWith(kNoEntry)) {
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

TableReadOutcome readTable(Link &link, int n, bool silent)
{
    const TableRead read = link.rs485() ? readTableEntries(link, n) : listTable(link, n);
    TableReadOutcome outcome{read.lines, read.end, {}};
    if (!silent)
        outcome.messages.append(tableReadMessage(read.end));
    return outcome;
}
