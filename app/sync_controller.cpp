#include "app/sync_controller.h"

#include "app/app_context.h"
#include "app/controllers.h"
#include "app/handler_table.h"
#include "app/long_action.h"
#include "app/window_sync_host.h"
#include "backup/sync_steps.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace
{

// Runs one direction as a long action; a Read that failed its conversion ends it and is
// shown once the progress display is gone.
template <class Run> void runSync(AppContext &context, const QString &label, Run run)
{
    std::optional<ConversionError> failed;
    {
        LongAction action(context, controlCaption(context, label));
        WindowSyncHost host(context);
        failed = run(context.controllers->get<ParameterController>().access(),
                     context.state.profileIndex, host, action.report())
                     .conversionError;
    }
    if (failed)
        throw *failed;
}

} // namespace

SyncController::SyncController(AppContext &context) : m_ctx(context) {}

// Device to window reads, window to device writes.
void SyncController::btnSynClick(const Binding &binding)
{
    if (binding.read)
        readAllParameters();
    else
        writeAllParameters();
}

void SyncController::readAllParameters()
{
    runSync(m_ctx, u"labSynDriverToUi"_s, ::readAllParameters);
}

void SyncController::writeAllParameters()
{
    runSync(m_ctx, u"labSynUiToDriver"_s, ::writeAllParameters);
}
