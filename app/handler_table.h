#pragma once

#include "diagnostics/forced_rows.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class TForm1;
struct ParamRow;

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

// What a control stands for, bound to it when the handler table is made, so that a
// handler learns its row, output or state without reading the control's name.
struct Binding {
    // A parameter row's Set or Read button.
    const ParamRow *row = nullptr;
    // An output, connector or line of four, 1 to 4; 0 where none is bound.
    int number = 0;
    // The Read one of a Set and Read pair.
    bool read = false;
    // A forced-output row's choice or Pulse button, and the state a choice selects.
    const ForcedRow *forced = nullptr;
    ForcedState state = ForcedState::Normal;
};

// One control that raises a handler, by name, with what it stands for.
struct Sender {
    Sender(const QString &senderName, const Binding &bound = {}) : name(senderName), binding(bound)
    {
    }

    QString name;
    Binding binding;
};

// What an event hands its handler: the control that raised it and what it stands for,
// and the typed key or the number of received characters for the handlers that take one.
struct HandlerEvent {
    QObject *sender = nullptr;
    QChar key = {};
    qint64 count = 0;
    Binding binding = {};
};

// Runs a handler's method on the window or on the controller that holds it.
using HandlerCall = void (*)(TForm1 &form, const HandlerEvent &event);

// One handler: its name, its method, the event that raises it and the controls that do.
struct HandlerRow {
    QString name;
    HandlerCall call;
    EventKind event;
    std::vector<Sender> senders;

    // The sender of that name; nullptr when it does not raise this handler.
    const Sender *sender(const QString &senderName) const;
};

// Every handler of the main window, once each.
const std::vector<HandlerRow> &handlerTable();

// nullptr when no handler has that name.
const HandlerRow *findHandler(const QString &name);
