#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class TForm1;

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

// What an event hands its handler: the control that raised it, and the typed key or the
// number of received characters for the handlers that take one.
struct HandlerEvent {
    QObject *sender = nullptr;
    QChar key = {};
    qint64 count = 0;
};

// Runs a handler's method on the window or on the controller that holds it.
using HandlerCall = void (*)(TForm1 &form, const HandlerEvent &event);

// One handler: its name, its method, the event that raises it and the controls that do.
struct HandlerRow {
    QString name;
    HandlerCall call;
    EventKind event;
    QStringList senders;
};

// Every handler of the main window, once each.
const std::vector<HandlerRow> &handlerTable();

// nullptr when no handler has that name.
const HandlerRow *findHandler(const QString &name);
