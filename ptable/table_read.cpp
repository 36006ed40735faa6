/*
 * Reads a controller's stored position table and turns the way the read ended into messages.
 * readTable picks the way by link.rs485(): one listing taken line by line in listTable, or one
 * query per entry in readTableEntries. Both fill a TableRead, whose end tells why reading stopped
 * and whose lines keep the positions taken up to then. tableReadMessage maps that end to a window
 * note, while tableReadFaultText words the failures for the command line.
 */
#include "ptable/table_read.h"

#include "link/command_line.h"
#include "link/link.h"
#include "ptable/table_commands.h"
#include "ptable/table_text.h"

#include <optional>

namespace
{

const QString kNoData = QStringLiteral("No Data!");
const QString kTheEnd = QStringLiteral("The End!");
const QString kNoEntry = QStringLiteral("H8001");
const QString kBusTimeout = QStringLiteral("RS485 Timeout");

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + escapedText(text) + QLatin1Char('\'');
}

} // namespace

QString readFailureDetail(const TableRead &read, int n)
{
    const QString table = QString::number(n);
    switch (read.end) {
    case ReadEnd::NotAPosition:
        return QStringLiteral(u"%1 不是位置 (the device listed %1, which is not a position)")
            .arg(quoted(read.fault));
    case ReadEnd::Cut:
        return QStringLiteral(u"%1 在行尾之前中斷 (the line %1 was cut off before its line end)")
            .arg(quoted(read.fault));
    case ReadEnd::Unending:
        return QStringLiteral(u"表格 %1 的清單沒有結束 (the listing of table %1 did not end)")
            .arg(table);
    default:
        return {};
    }
}

namespace
{

std::optional<PtableNote> tableReadMessage(const TableRead &read, int n)
{
    switch (read.end) {
    case ReadEnd::NoData:
        return PtableMessage::NoData;
    case ReadEnd::EmptyReply:
        return PtableMessage::NothingRead;
    case ReadEnd::Rs485Timeout:
        return PtableMessage::Rs485Timeout;
    case ReadEnd::NotAPosition:
    case ReadEnd::Cut:
    case ReadEnd::Unending:
        return PtableNote(PtableMessage::ReadFailed, readFailureDetail(read, n));
    case ReadEnd::Stopped:
        return std::nullopt;
    case ReadEnd::Silence:
        // A listing that stopped before its first line gave nothing at all: that is no read.
        if (read.lines.isEmpty())
            return PtableMessage::NothingRead;
        break;
    case ReadEnd::EndMarker:
    case ReadEnd::Bound:
        break;
    }
    // Silence after some lines counts as complete here, although readReachedEnd(Silence) is false:
    // five positions and then no end marker still give ReadComplete. A caller that needs the whole
    // table must test the end.
    return PtableMessage::ReadComplete;
}

// Ends the read with a line the device sent; what it still sends is no reply to the next
// command.
TableRead &failed(TableRead &read, Link &link, ReadEnd end, const QString &fault = {})
{
    read.end = end;
    read.fault = fault;
    link.settleBeforeNextCommand();
    return read;
}

} // namespace

bool readReachedEnd(ReadEnd end)
{
    return end == ReadEnd::NoData || end == ReadEnd::EndMarker || end == ReadEnd::Bound;
}

bool readFailed(ReadEnd end)
{
    return end == ReadEnd::NotAPosition || end == ReadEnd::Cut || end == ReadEnd::Unending;
}

bool noEntryReply(const QString &reply)
{
    return reply.startsWith(kNoEntry);
}

TableRead listTable(Link &link, int n, ListingLog log, const ProgressReport &progress,
                    const StopRequest &stop)
{
    const bool logged = log == ListingLog::Logged;
    const QString command = listCommand(n);
    link.sendCommand(command);
    if (logged)
        link.logLine(command);
    TableRead read;
    for (;;) {
        if (stopAsked(stop))
            return failed(read, link, ReadEnd::Stopped);
        const QString line = link.readReplyLine();
        // An end marker ends the listing even without its line end: its text is whole.
        if (line.startsWith(kNoData) || line.startsWith(kTheEnd)) {
            if (logged)
                link.logLine(line);
            read.end = line.startsWith(kNoData) ? ReadEnd::NoData : ReadEnd::EndMarker;
            return read;
        }
        // An empty line is taken as silence, not as a bad position, so this test has to come
        // before the cut and position checks.
        if (line.isEmpty()) {
            read.end = ReadEnd::Silence;
            return read;
        }
        if (logged)
            link.logLine(line);
        // Cut comes before the position test because a fragment can look whole: 1234 cut after two
        // digits leaves 12, which isPosition would accept as a wrong entry.
        if (link.lastLineCut())
            return failed(read, link, ReadEnd::Cut, line);
        if (!isPosition(line))
            return failed(read, link, ReadEnd::NotAPosition, line);
        read.lines.append(line);
        reportProgress(progress, int(read.lines.size()), 0);
        // Checked after the append, so the 1000th position is kept and ends the read at once, even
        // if the end marker was next; 999 positions and then the marker end normally.
        if (read.lines.size() >= kMaxListedLines)
            return failed(read, link, ReadEnd::Unending);
    }
}

TableRead readTableEntries(Link &link, int n, const ProgressReport &progress,
                           const StopRequest &stop)
{
    TableRead read;
    for (int k = 1;; ++k) {
        // k - 1 entries are in hand when entry k is asked for, so progress starts at 0 of 90 and
        // stands at 89 before the 90th query.
        reportProgress(progress, k - 1, kMaxTablePositions);
        if (stopAsked(stop)) {
            read.end = ReadEnd::Stopped;
            return read;
        }
        const QString reply = link.queryLogged(entryCommand(n, k));
        if (noEntryReply(reply)) {
            read.end = k == 1 ? ReadEnd::NoData : ReadEnd::EndMarker;
            return read;
        }
        // Tested ahead of the empty reply, so an exchange flagged as cut ends as Cut even when no
        // text came with it.
        if (link.lastExchange().cut) {
            read.end = ReadEnd::Cut;
            read.fault = link.lastExchange().reply;
            return read;
        }
        if (reply.isEmpty()) {
            read.end = ReadEnd::EmptyReply;
            return read;
        }
        // Without this test the timeout text would reach isPosition and end as NotAPosition, which
        // shows ReadFailed instead of the timeout's own message.
        if (reply.startsWith(kBusTimeout)) {
            read.end = ReadEnd::Rs485Timeout;
            return read;
        }
        if (!isPosition(reply)) {
            read.end = ReadEnd::NotAPosition;
            read.fault = reply;
            return read;
        }
        read.lines.append(reply);
        // Entry 90 ends the read without asking for a 91st, so Bound does not tell whether the
        // device would list more.
        if (k >= kMaxTablePositions) {
            read.end = ReadEnd::Bound;
            return read;
        }
    }
}

QString tableReadFaultText(const TableRead &read, int n, const QString &what, const QString &port)
{
    switch (read.end) {
    case ReadEnd::NotAPosition:
        // One arg call with all three strings fills the markers in a single pass, so a %3 inside
        // the device's text stays as it came; chained calls would replace it.
        return QStringLiteral("%1: the device listed %2, which is not a position (%3)")
            .arg(what, quoted(read.fault), port);
    case ReadEnd::Cut:
        return QStringLiteral("%1: the line %2 was cut off before its line end (%3 on %4)")
            .arg(what, quoted(read.fault), listCommand(n), port);
    case ReadEnd::Unending:
        return QStringLiteral("the listing of table %1 did not end (%2 on %3)")
            .arg(QString::number(n), listCommand(n), port);
    default:
        return {};
    }
}

TableReadOutcome readTable(Link &link, int n, bool silent, const ProgressReport &progress,
                           const StopRequest &stop)
{
    const TableRead read = link.rs485() ? readTableEntries(link, n, progress, stop)
                                        : listTable(link, n, ListingLog::Logged, progress, stop);
    TableReadOutcome outcome{read.lines, read.end, read.fault, {}};
    // silent only holds back the messages: end and fault are filled either way, so a silent caller
    // learns of a failure by checking them.
    if (!silent) {
        if (const std::optional<PtableNote> message = tableReadMessage(read, n))
            outcome.messages.append(*message);
    }
    return outcome;
}
