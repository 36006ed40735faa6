#pragma once

#include "app/name_registry.h"
#include "app/user_interface.h"
#include "app/window_state.h"
#include "link/link.h"
#include "link/traffic_log.h"

#include <QStringList>

class QWidget;
class Controllers;
class LongAction;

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
    // The controllers, found by their type (app/controllers.h).
    Controllers *controllers = nullptr;
    // The outermost long action while one runs (app/long_action.h).
    LongAction *longAction = nullptr;
};
