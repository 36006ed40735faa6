#pragma once

#include "app/name_registry.h"
#include "app/user_interface.h"
#include "app/window_state.h"
#include "link/link.h"
#include "link/traffic_log.h"

#include <QStringList>

class QWidget;
class LanguageController;
class ConnectionController;
class ParameterController;
class SyncController;
class BackupController;
class PtableController;
class DiagnosticsController;

// What every controller shares: the named controls, the link, the user interface seam,
// the window state and the other controllers. Owned by the main window.
struct AppContext {
    AppContext(TrafficLog &log_, Link &link_, UserInterface &ui_, WindowState &state_)
        : log(log_), link(link_), ui(ui_), state(state_)
    {
    }

    NameRegistry names;
    TrafficLog &log;
    Link &link;
    UserInterface &ui;
    WindowState &state;
    QWidget *window = nullptr;
    // Device paths given on the command line; they head the port list at every enumeration.
    QStringList extraPorts;

    LanguageController *language = nullptr;
    ConnectionController *connection = nullptr;
    ParameterController *parameters = nullptr;
    SyncController *sync = nullptr;
    BackupController *backup = nullptr;
    PtableController *ptable = nullptr;
    DiagnosticsController *diagnostics = nullptr;
};
