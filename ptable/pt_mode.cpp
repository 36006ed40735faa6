/*
 * Decides whether the PT mode is written for a profile, and sends it. Known profiles follow the
 * scope table, so the selector and the synchronisation agree.
 */
#include "ptable/pt_mode.h"

#include "link/link.h"
#include "params/sync_scope.h"
#include "params/unidentified_scope.h"
#include "ptable/table_commands.h"

bool ptModeWritten(int profile)
{
    if (profile < 0 || profile > 9)
        return unidentifiedWritesPtMode();
    const SyncStep *step = findSyncStep(u"ptm");
    return step && stepInScope(*step, profile);
}

void writePtMode(Link &link, int mode)
{
    link.queryLogged(ptModeCommand(mode));
}
