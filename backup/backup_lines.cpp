#include "backup/backup_lines.h"

#include "link/command_line.h"
#include "link/link.h"
#include "params/catalogue.h"
#include "params/row_commands.h"
#include "params/sync_scope.h"
#include "ptable/table_commands.h"
#include "ptable/table_read.h"
#include "ptable/table_text.h"

namespace
{

constexpr int kTables = 4;

// The version and the position are synchronised but are not settings to restore.
bool backedUp(const SyncStep &step)
{
    return step.kind == SyncStepKind::PageTables ||
           (step.mnemonic != u"ver" && step.mnemonic != u"rsp");
}

QString tableStartLine(int n)
{
    return clearCommand(n);
}

// An entry's line is the table write command that sets it back.
QString tableEntryLine(int n, const QString &entry)
{
    return writeCommand(n, entry);
}

class Writer
{
public:
    Writer(Link &link, int profile, const ProgressReport &progress, const StopRequest &stop)
        : m_link(link), m_progress(progress), m_stop(stop), m_total(backupStepCount(profile))
    {
    }

    bool stopped() const { return m_outcome.stopped; }

    void parameter(const ParamRow &row)
    {
        if (stopHere())
            return;
        const QString reply = m_link.query(backupQuery(row));
        const Exchange &exchange = m_link.lastExchange();
        if (!answer(exchange))
            unanswered(setCommandHead(row), missingAnswerText(exchange));
        else if (!replyIsValue(row, reply))
            unanswered(setCommandHead(row), notAValueText(exchange, exchange.command));
        else
            add(setCommandHead(row) + reply);
        step();
    }

    void tables()
    {
        for (int n = 1; n <= kTables; ++n) {
            if (stopHere())
                return;
            add(tableStartLine(n));
            if (m_link.rs485())
                tableEntries(n);
            else
                tableListing(n);
            if (stopped())
                return;
            step();
        }
    }

    BackupOutcome take() { return std::move(m_outcome); }

private:
    void add(const QString &line) { m_outcome.lines.append(line); }

    bool stopHere()
    {
        if (!m_outcome.stopped && stopAsked(m_stop))
            m_outcome.stopped = true;
        return m_outcome.stopped;
    }

    void unanswered(const QString &line, const QString &why)
    {
        m_outcome.unanswered.append(int(m_outcome.lines.size()));
        m_outcome.reasons.append(why);
        m_outcome.lines.append(line);
    }

    void markUnanswered(qsizetype line, const QString &why)
    {
        m_outcome.unanswered.append(int(line));
        m_outcome.reasons.append(why);
    }

    void step()
    {
        ++m_done;
        reportProgress(m_progress, m_done, m_total);
    }

    // Repaints between the entries of one table without counting a step.
    ProgressReport within()
    {
        return [this](int, int) { reportProgress(m_progress, m_done, m_total); };
    }

    QString port() const { return m_link.port().portName(); }

    // A listed line that is not a position, or was cut off, cannot be written back: the
    // table keeps the entries before it. The listing is asked to stop between its lines.
    void tableListing(int n)
    {
        const qsizetype start = m_outcome.lines.size() - 1;
        const TableRead read = listTable(m_link, n, ListingLog::Unlogged, within(), m_stop);
        for (const QString &entry : read.lines)
            add(tableEntryLine(n, entry));
        if (read.end == ReadEnd::Stopped)
            m_outcome.stopped = true;
        else if (readFailed(read.end))
            markUnanswered(start, tableReadFaultText(read, n, listCommand(n), port()));
        else if (read.end == ReadEnd::Silence)
            markUnanswered(start, QStringLiteral("%1: the listing ended without its end marker "
                                                 "(%2)")
                                      .arg(listCommand(n), port()));
    }

    // Unlike the table page's read, an empty reply is kept as an entry and only the
    // missing-entry code or the 90th entry ends the table; a reply that is not a position
    // (a bus time-out, a refusal) ends it with the entry's head alone.
    void tableEntries(int n)
    {
        for (int k = 1; k <= kMaxTablePositions; ++k) {
            if (stopHere())
                return;
            const QString reply = m_link.query(entryCommand(n, k));
            if (noEntryReply(reply))
                return;
            const Exchange &exchange = m_link.lastExchange();
            const QString head = tableEntryLine(n, QString());
            reportProgress(m_progress, m_done, m_total);
            // A cut entry ends the table: its rest may still be on its way.
            if (!answer(exchange)) {
                unanswered(head, missingAnswerText(exchange));
                if (exchange.cut)
                    return;
                continue;
            }
            if (!isPosition(reply)) {
                unanswered(head, notAValueText(exchange, entryCommand(n, k)));
                return;
            }
            add(tableEntryLine(n, reply));
        }
    }

    Link &m_link;
    const ProgressReport &m_progress;
    const StopRequest &m_stop;
    int m_total;
    int m_done = 0;
    BackupOutcome m_outcome;
};

} // namespace

QStringList BackupOutcome::unansweredLines() const
{
    QStringList shown;
    for (const int i : unanswered)
        shown.append(lines.at(i));
    return shown;
}

int backupStepCount(int profile)
{
    int count = 0;
    for (const SyncStep &step : syncScope()) {
        if (backedUp(step) && stepInScope(step, profile))
            count += step.kind == SyncStepKind::PageTables ? kTables : 1;
    }
    return count;
}

BackupOutcome writeBackupLines(Link &link, int profile, const ProgressReport &progress,
                               const StopRequest &stop)
{
    Writer writer(link, profile, progress, stop);
    reportProgress(progress, 0, backupStepCount(profile));
    for (const SyncStep &step : syncScope()) {
        if (writer.stopped())
            break;
        if (!backedUp(step) || !stepInScope(step, profile))
            continue;
        if (step.kind == SyncStepKind::PageTables) {
            writer.tables();
            continue;
        }
        if (const ParamRow *row = findSetRow(step.mnemonic.toString(), step.channel))
            writer.parameter(*row);
    }
    return writer.take();
}
