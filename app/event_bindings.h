#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// How a control raises its handler.
enum class EventKind {
    // A push button or toggle button pressed by the user; a menu item chosen.
    Click,
    // A check box or radio button whose check changes, by the user or the program.
    CheckClick,
    // A radio group whose selected item changes, by the user or the program.
    SelectionChange,
    // A drop-down list whose choice the user picks.
    Pick,
    FocusEnter,
    KeyTyped,
    CharsReceived,
    TimerTick,
    DoubleClick,
    PageChange,
    WindowClose,
};

// One handler and the controls that raise it.
struct EventBinding {
    QString handler;
    EventKind event;
    QStringList senders;
};

const std::vector<EventBinding> &eventBindings();
