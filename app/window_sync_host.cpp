#include "app/window_sync_host.h"

#include "app/app_context.h"
#include "app/controllers.h"
#include "app/widgets/radio_group.h"

using namespace Qt::StringLiterals;

void WindowSyncHost::selectOutput(int n)
{
    if (auto *selector = m_ctx.names.get<RadioGroup>(u"rgPageTriggerTableSelect"_s))
        selector->setItemIndex(n - 1);
}

void WindowSyncHost::beginTables()
{
    m_ctx.state.silentTableTransfer = true;
}

void WindowSyncHost::transferTable(int n, SyncDirection direction)
{
    selectOutput(n);
    if (direction == SyncDirection::DeviceToUi)
        m_ctx.controllers->get<PtableController>().btnPtTableReadClick();
    else
        m_ctx.controllers->get<PtableController>().btnPtTableWriteClick();
}

void WindowSyncHost::endTables()
{
    selectOutput(1);
    m_ctx.state.silentTableTransfer = false;
}

void WindowSyncHost::setPtmUpdating(bool on)
{
    m_ctx.state.ptmUpdating = on;
}

void WindowSyncHost::writePtMode()
{
    m_ctx.controllers->get<PtableController>().rgPtmClick();
}
