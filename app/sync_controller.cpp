#include "app/sync_controller.h"

#include "app/app_context.h"
#include "app/cancel_texts.h"
#include "app/controllers.h"
#include "app/handler_table.h"
#include "app/long_action.h"
#include "app/window_sync_host.h"
#include "backup/sync_steps.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace
{

// Runs one direction as a long action that Cancel stops between steps; a Read that failed
// its conversion ends it and is shown once the progress display is gone, and so is what a
// cancelled run did.
template <class Run>
void runSync(AppContext &context, const QString &label, SyncDirection direction, Run run)
{
    SyncOutcome outcome;
    {
        const int profile = context.state.profileIndex;
        LongAction action(context, controlCaption(context, label),
                          syncStepCount(direction, profile), true);
        WindowSyncHost host(context);
        outcome = run(context.controllers->get<ParameterController>().access(), profile, host,
                      action.report(), action.stopRequest());
    }
    if (outcome.conversionError)
        throw *outcome.conversionError;
    if (outcome.stopped)
        context.ui.messageBox(cancel_text::caption(),
                              cancel_text::synchronisation(direction, outcome.done, outcome.total),
                              UserInterface::Icon::Warning);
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
    runSync(m_ctx, u"labSynDriverToUi"_s, SyncDirection::DeviceToUi, ::readAllParameters);
}

void SyncController::writeAllParameters()
{
    runSync(m_ctx, u"labSynUiToDriver"_s, SyncDirection::UiToDevice, ::writeAllParameters);
}
