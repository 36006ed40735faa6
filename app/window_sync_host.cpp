#include "app/window_sync_host.h"

#include "app/app_context.h"
#include "app/controllers.h"
#include "app/widgets/radio_group.h"

#include <QScopeGuard>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

RadioGroup *WindowSyncHost::selector() const
{
    return m_ctx.names.get<RadioGroup>(u"rgPageTriggerTableSelect"_s);
}

void WindowSyncHost::selectOutput(int n)
{
    if (RadioGroup *outputs = selector())
        outputs->setItemIndex(n - 1);
}

void WindowSyncHost::beginTables()
{
    m_ctx.state.silentTableTransfer = true;
}

void WindowSyncHost::transferTable(int n, SyncDirection direction)
{
    if (direction == SyncDirection::DeviceToUi) {
        // Filling the table page costs about a round trip a table, and the selection of
        // PT1 that ends the tables fills it anyway: the outputs are selected without their
        // handler, and the reads leave the editor alone.
        const QSignalBlocker quiet(selector());
        selectOutput(n);
        m_pageBehind = true;
        bool &leaveEditor = m_ctx.state.tableReadLeavesEditor;
        leaveEditor = true;
        const auto showAgain = qScopeGuard([&leaveEditor] { leaveEditor = false; });
        m_ctx.controllers->get<PtableController>().btnPtTableReadClick();
        return;
    }
    selectOutput(n);
    m_ctx.controllers->get<PtableController>().btnPtTableWriteClick();
}

void WindowSyncHost::endTables()
{
    RadioGroup *outputs = selector();
    const int before = outputs ? outputs->itemIndex() : -1;
    selectOutput(1);
    m_ctx.state.silentTableTransfer = false;
    // PT1 was selected already, so its handler did not run: the page is brought up to date.
    if (m_pageBehind && outputs && outputs->itemIndex() == before)
        m_ctx.controllers->get<PtableController>().rgPageTriggerTableSelectClick();
    m_pageBehind = false;
}

void WindowSyncHost::setPtmUpdating(bool on)
{
    m_ctx.state.ptmUpdating = on;
}

void WindowSyncHost::writePtMode()
{
    m_ctx.controllers->get<PtableController>().rgPtmClick();
}
