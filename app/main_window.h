#pragma once

#include "app/app_context.h"
#include "app/window_state.h"
#include "link/link.h"
#include "link/traffic_log.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class SerialPort;
class Controllers;
struct HandlerEvent;
struct HandlerRow;
struct Binding;

// The main window: builds its controls from the composition tables, owns the port, the
// link, the log and the state, and hands every event to the controller that handles it.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr const char16_t *kTitle = u"VARO-K410/M410 Setting V2.5";

    // port: the serial port to use, or null for the system's own; taken over by the window.
    // extraPorts head the port list at every enumeration.
    TForm1(UserInterface &ui, SerialPort *port = nullptr, const QStringList &extraPorts = {},
           QWidget *parent = nullptr);
    ~TForm1() override;

    AppContext &context() { return m_ctx; }
    WindowState &state() { return m_state; }
    Link &link() { return m_link; }
    TrafficLog &trafficLog() { return m_log; }

    template <class T> T *control(const QString &name) const { return m_ctx.names.get<T>(name); }
    // The controller of that type; app/controllers.h lists them and is included where this
    // is used (Set stays a template parameter so that Controllers may be incomplete here).
    template <class C, class Set = Controllers> C &controller()
    {
        return static_cast<Set &>(*m_controllers).template get<C>();
    }

    // Runs a handler by its name with the given sender, as its event would; false when
    // no handler has that name.
    bool runNamedHandler(const QString &handler, QObject *sender);

    void pcControlChange();
    void StatusBar1DblClick();
    void FormClose();
    void mmCloseClick();
    void mmAboutClick();
    void btnLT1PulseClick(const HandlerEvent &event);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildMenu();
    void buildComponents();
    void wireEvents();
    void wireLogMenu();
    void wire(const HandlerRow &row, QObject *sender, const Binding &binding);
    void fire(const HandlerRow &row, const HandlerEvent &event);
    // Errors that escape a handler end it; the user sees their text, the window goes on.
    // A serial failure has closed the port, so the window then shows the port closed.
    void runHandler(const std::function<void()> &body);
    void keepOneTrainToggleDown(QObject *pressed);

    TrafficLog m_log;
    SerialPort *m_port;
    Link m_link;
    WindowState m_state;
    AppContext m_ctx;

    std::unique_ptr<Controllers> m_controllers;
    // The handlers raised by events that reach the window as events, not as signals.
    QHash<QObject *, const HandlerRow *> m_focusHandlers;
    QList<const HandlerRow *> m_closeHandlers;
    bool m_closed = false;
};
