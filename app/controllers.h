#pragma once

#include "app/backup_controller.h"
#include "app/connection_controller.h"
#include "app/diagnostics_controller.h"
#include "app/language_controller.h"
#include "app/parameter_controller.h"
#include "app/ptable_controller.h"
#include "app/sync_controller.h"
#include "app/traffic_log_controller.h"

#include <tuple>

struct AppContext;

// Controllers found by their type, each built in place on the shared context.
template <class... Controller> class ControllerSet
{
public:
    explicit ControllerSet(AppContext &context) : m_all(sharedContext<Controller>(context)...) {}

    template <class C> C &get() { return std::get<C>(m_all); }

private:
    template <class> static AppContext &sharedContext(AppContext &context) { return context; }

    std::tuple<Controller...> m_all;
};

// Every controller of the main window; a new controller is one more entry here. None of
// them touches another while it is built, so the order of building does not matter.
class Controllers
    : public ControllerSet<LanguageController, ConnectionController, ParameterController,
                           SyncController, BackupController, PtableController,
                           DiagnosticsController, TrafficLogController>
{
public:
    using ControllerSet::ControllerSet;
};
