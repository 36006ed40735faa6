#pragma once

#include "app/app_context.h"
#include "app/window_state.h"
#include "link/link.h"
#include "link/traffic_log.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QTimer;
class SerialPort;
class LanguageController;
class ConnectionController;
class ParameterController;
class SyncController;
class BackupController;
class PtableController;
class DiagnosticsController;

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

    // Runs a handler by its name with the given sender, as its event would; false when
    // no handler has that name.
    bool raise(const QString &handler, QObject *sender);
    bool hasHandler(const QString &handler) const { return m_handlers.contains(handler); }

    void pcControlChange();
    void StatusBar1DblClick();
    void FormClose();
    void mmCloseClick();
    void mmAboutClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildMenu();
    void buildComponents();
    void registerHandlers();
    void wireEvents();
    // Errors that escape a handler end it; the user sees their text, the window goes on.
    void runHandler(const std::function<void()> &body);
    void keepOneTrainToggleDown(QObject *pressed);

    TrafficLog m_log;
    SerialPort *m_port;
    Link m_link;
    WindowState m_state;
    AppContext m_ctx;

    std::unique_ptr<LanguageController> m_language;
    std::unique_ptr<ConnectionController> m_connection;
    std::unique_ptr<ParameterController> m_parameters;
    std::unique_ptr<SyncController> m_sync;
    std::unique_ptr<BackupController> m_backup;
    std::unique_ptr<PtableController> m_ptable;
    std::unique_ptr<DiagnosticsController> m_diagnostics;

    QHash<QString, std::function<void(QObject *)>> m_handlers;
    // The event data of the two handlers that take more than their sender.
    QChar m_typedKey;
    qint64 m_rxCount = 0;
    bool m_closed = false;
};
