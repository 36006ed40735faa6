/*
 * Serves table transfers from lists in memory: a read replaces the list for that table, a write
 * sends it and collects the resulting messages. The PT mode comes from the value store instead.
 */
#include "backup/memory_sync_host.h"

#include "params/value_store.h"
#include "ptable/pt_mode.h"
#include "ptable/table_read.h"
#include "ptable/table_write.h"

MemorySyncHost::MemorySyncHost(Link &link, ValueStore &values, int profile)
    : m_link(link), m_values(values), m_profile(profile)
{
}

void MemorySyncHost::transferTable(int n, SyncDirection direction)
{
    // Tables count from 1, so n must be 1 to 4; at() throws otherwise.
    QStringList &table = tables.at(std::size_t(n - 1));
    if (direction == SyncDirection::DeviceToUi) {
        table = readTable(m_link, n, true).lines;
        return;
    }
    const TableWriteOutcome outcome = writeTable(m_link, n, table, true);
    messages += outcome.messages;
}

void MemorySyncHost::writePtMode()
{
    const ParamRow *row = findRow({QStringLiteral("ptm")});
    if (!row)
        return;
    const FieldValue field = m_values.value(*row).fields.value(0);
    const Selection *chosen = std::get_if<Selection>(&field);
    // A field that holds no selection becomes -1, which the check below rejects, so nothing is
    // sent.
    const int mode = chosen ? chosen->index : -1;
    if ((mode == 0 || mode == 1) && ptModeWritten(m_profile))
        ::writePtMode(m_link, mode);
}
