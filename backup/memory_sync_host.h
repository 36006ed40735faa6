#pragma once

#include "backup/sync_steps.h"
#include "ptable/ptable_messages.h"

#include <QStringList>
#include <array>

class Link;
class ValueStore;

// A synchronisation without a window, for the command line, tests and benchmarks: the
// four tables go to and from these lists through the table procedures, silently, and
// the PT mode is written from the value the store holds for it when the profile has the command.
class MemorySyncHost : public SyncHost
{
public:
    MemorySyncHost(Link &link, ValueStore &values, int profile);

    std::array<QStringList, 4> tables;
    // The boxes the table writes asked for, in order.
    PtableMessages messages;
    bool ptmUpdating = false;

    void beginTables() override {}
    void transferTable(int n, SyncDirection direction) override;
    void endTables() override {}
    void setPtmUpdating(bool on) override { ptmUpdating = on; }
    void writePtMode() override;

private:
    Link &m_link;
    ValueStore &m_values;
    int m_profile;
};
