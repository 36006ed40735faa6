/*
 * Connects the controls to the handler table and carries their events to the handlers. wireEvents
 * looks up each row's senders by name and wire connects the signal that fits the row's event kind;
 * when it comes, fire passes a HandlerEvent to the row's function inside runHandler. Focus and
 * closing are not taken from signals, so their rows are stored for eventFilter and closeEvent. The
 * controls must be registered by name before wireEvents runs, and the controllers must exist
 * before the first event arrives.
 */
#include "app/main_window.h"

#include "app/controllers.h"
#include "app/handler_table.h"
#include "app/widgets/combo_box.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

bool TForm1::runNamedHandler(const QString &handler, QObject *sender)
{
    const HandlerRow *row = findHandler(handler);
    if (!row)
        return false;
    // A control raises the handler with what it was bound to when wired.
    const Sender *bound = sender ? row->sender(sender->objectName()) : nullptr;
    // With no sender, or one for which the row has no entry, the handler gets a default Binding.
    fire(*row, {.sender = sender, .binding = bound ? bound->binding : Binding{}});
    return true;
}

void TForm1::fire(const HandlerRow &row, const HandlerEvent &event)
{
    // Exceptions must not travel on through Qt's event loop, so the call is made inside
    // runHandler, which shows the error instead.
    runHandler([&] { row.call(*this, event); });
}

void TForm1::wireEvents()
{
    // wire keeps each row's address, so the rows are taken by reference and the table must outlive
    // the connections. A name that yields no object is passed over.
    for (const HandlerRow &row : handlerTable()) {
        for (const Sender &sender : row.senders) {
            if (QObject *object = m_ctx.names.object(sender.name))
                wire(row, object, sender.binding);
        }
    }
    // Keeps the link's connection way in step with the selector, which no handler raises.
    if (auto *way = control<RadioGroup>(u"rgComport"_s))
        connect(way, &RadioGroup::clicked, this, [this] {
            runHandler([this] { controller<ConnectionController>().rgComportClick(); });
        });
    // The port list follows adapters plugged in and out while the port is closed.
    const auto followPorts = [this] {
        runHandler([this] { controller<ConnectionController>().followPorts(); });
    };
    if (auto *ports = control<ComboBox>(u"cbComport"_s))
        connect(ports, &ComboBox::popupAboutToOpen, this, followPorts);
    connect(control<QTimer>(u"timPortList"_s), &QTimer::timeout, this, followPorts);
    wireLogMenu();
}

// The log pane's context menu: copy, save and clear, named in the window's language.
void TForm1::wireLogMenu()
{
    auto *pane = control<LogPane>(u"mmUartList"_s);
    auto *menu = new QMenu(pane);
    menu->setObjectName(u"pmUartList"_s);
    m_ctx.names.add(menu);
    const auto addEntry = [this, menu](const QString &name, void (TrafficLogController::*run)()) {
        // The text stays empty until aboutToShow runs nameLogMenu, which happens at each opening,
        // so a language switch needs no work here.
        QAction *action = menu->addAction(QString());
        action->setObjectName(name);
        m_ctx.names.add(action);
        connect(action, &QAction::triggered, this, [this, run] {
            runHandler([this, run] { (controller<TrafficLogController>().*run)(); });
        });
    };
    addEntry(u"miLogCopy"_s, &TrafficLogController::copyLog);
    addEntry(u"miLogSave"_s, &TrafficLogController::saveLog);
    addEntry(u"miLogClear"_s, &TrafficLogController::clearLog);
    connect(menu, &QMenu::aboutToShow, this,
            [this] { controller<TrafficLogController>().nameLogMenu(); });
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the place in its viewport's coordinates, so the viewport maps it; the
    // pane itself would be off by its frame.
    connect(pane, &QWidget::customContextMenuRequested, this,
            [pane, menu](const QPoint &at) { menu->popup(pane->viewport()->mapToGlobal(at)); });
}

void TForm1::wire(const HandlerRow &row, QObject *sender, const Binding &binding)
{
    const HandlerRow *handler = &row;
    // Copies the binding, because the lambda runs after wire has returned; sender can stay a bare
    // pointer, as its connections end with it.
    auto raised = [this, handler, sender, binding] {
        fire(*handler, {.sender = sender, .binding = binding});
    };
    switch (row.event) {
    // Calling setChecked does not emit clicked, but it does emit toggled, used for CheckClick,
    // when the state changes.
    case EventKind::Click:
        if (auto *action = qobject_cast<QAction *>(sender))
            connect(action, &QAction::triggered, this, raised);
        else if (auto *button = qobject_cast<QAbstractButton *>(sender))
            connect(button, &QAbstractButton::clicked, this, raised);
        break;
    case EventKind::CheckClick:
        if (auto *button = qobject_cast<QAbstractButton *>(sender)) {
            // A radio button reports only becoming selected; a check box every change.
            const bool radio = qobject_cast<QRadioButton *>(sender) != nullptr;
            // Going from radio button A to B toggles both; A's false is dropped, so the handler
            // runs once, for B.
            connect(button, &QAbstractButton::toggled, this, [raised, radio](bool on) {
                if (on || !radio)
                    raised();
            });
        }
        break;
    case EventKind::SelectionChange:
        if (auto *group = qobject_cast<RadioGroup *>(sender))
            connect(group, &RadioGroup::clicked, this, raised);
        break;
    case EventKind::Pick:
        if (auto *combo = qobject_cast<QComboBox *>(sender))
            connect(combo, &QComboBox::activated, this, raised);
        break;
    case EventKind::FocusEnter:
        // The hash holds one row per object: a second FocusEnter row for the same object would
        // replace the first.
        m_focusHandlers.insert(sender, handler);
        sender->installEventFilter(this);
        break;
    case EventKind::KeyTyped:
        if (auto *pane = qobject_cast<LogPane *>(sender))
            connect(pane, &LogPane::keyTyped, this, [this, handler, sender](QChar key) {
                fire(*handler, {.sender = sender, .key = key});
            });
        break;
    case EventKind::CharsReceived:
        if (auto *port = qobject_cast<SerialPort *>(sender))
            connect(port, &SerialPort::rxChar, this, [this, handler, sender](qint64 count) {
                fire(*handler, {.sender = sender, .count = count});
            });
        break;
    case EventKind::TimerTick:
        if (auto *timer = qobject_cast<QTimer *>(sender))
            connect(timer, &QTimer::timeout, this, raised);
        break;
    case EventKind::DoubleClick:
        if (auto *bar = qobject_cast<StatusBar *>(sender))
            connect(bar, &StatusBar::doubleClicked, this, raised);
        break;
    case EventKind::PageChange:
        if (auto *pages = qobject_cast<QTabWidget *>(sender))
            connect(pages, &QTabWidget::currentChanged, this, raised);
        break;
    case EventKind::WindowClose:
        m_closeHandlers.append(handler);
        break;
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The handler runs before the control itself sees the event, which is then passed on so that
    // the control still takes the focus.
    if (event->type() == QEvent::FocusIn) {
        if (const HandlerRow *row = m_focusHandlers.value(watched))
            fire(*row, {.sender = watched});
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::btnLT1PulseClick(const HandlerEvent &event)
{
    // The other toggles are released first, so the controller finds the group settled.
    keepOneTrainToggleDown(event.sender);
    controller<DiagnosticsController>().btnLT1PulseClick(event.binding);
}

// The four train toggles act as one group in which at most one is down and all may be up.
void TForm1::keepOneTrainToggleDown(QObject *pressed)
{
    auto *button = qobject_cast<QAbstractButton *>(pressed);
    // With the second toggle down, pressing the third checks it and releases the second; pressing
    // the third again leaves it unchecked, so the return is taken and all are up.
    if (!button || !button->isChecked())
        return;
    for (const Sender &toggle : findHandler(u"btnLT1PulseClick"_s)->senders) {
        auto *other = control<QAbstractButton>(toggle.name);
        if (other && other != button)
            other->setChecked(false);
    }
}
