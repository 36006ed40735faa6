#include "backup/backup_lines.h"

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

// The output enable and inverter masks are asked for without their channel, although
// their lines carry it.
QString backupQuery(const ParamRow &row)
{
    if (row.readMnemonic == u"soe" || row.readMnemonic == u"soi")
        return row.readMnemonic;
    return readCommand(row);
}

QString tableStartLine(int n)
{
    return clearCommand(n);
}

QString tableEntryLine(int n, const QString &entry)
{
    return QStringLiteral("ptw ") + QString::number(n) + QLatin1Char(' ') + entry;
}

class Writer
{
public:
    Writer(Link &link, int profile, const ProgressReport &progress)
        : m_link(link), m_progress(progress), m_total(backupStepCount(profile))
    {
    }

    void parameter(const ParamRow &row)
    {
        const QString reply = m_link.query(backupQuery(row));
        add(setCommandHead(row) + reply, reply.isEmpty());
        step();
    }

    void tables()
    {
        for (int n = 1; n <= kTables; ++n) {
            add(tableStartLine(n), false);
            if (m_link.rs485())
                tableEntries(n);
            else
                tableListing(n);
            step();
        }
    }

    BackupOutcome take() { return std::move(m_outcome); }

private:
    void add(const QString &line, bool unanswered)
    {
        if (unanswered)
            m_outcome.unanswered.append(int(m_outcome.lines.size()));
        m_outcome.lines.append(line);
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

    void tableListing(int n)
    {
        const qsizetype start = m_outcome.lines.size() - 1;
        const TableRead read = listTable(m_link, n, ListingLog::Unlogged, within());
        if (read.end == ReadEnd::Silence)
            m_outcome.unanswered.append(int(start));
        for (const QString &entry : read.lines)
            add(tableEntryLine(n, entry), false);
    }

    // Unlike the table page's read, an empty reply or a bus time-out is kept as an entry
    // and only the missing-entry code or the 90th entry ends the table.
    void tableEntries(int n)
    {
        for (int k = 1; k <= kMaxTablePositions; ++k) {
            const QString reply = m_link.query(entryCommand(n, k));
            if (noEntryReply(reply))
                return;
            add(tableEntryLine(n, reply), reply.isEmpty());
            reportProgress(m_progress, m_done, m_total);
        }
    }

    Link &m_link;
    const ProgressReport &m_progress;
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

BackupOutcome writeBackupLines(Link &link, int profile, const ProgressReport &progress)
{
    Writer writer(link, profile, progress);
    reportProgress(progress, 0, backupStepCount(profile));
    for (const SyncStep &step : syncScope()) {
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
