#include "app/main_window.h"

#include "app/bilingual_message.h"
#include "app/composition/composition.h"
#include "app/composition/control_builder.h"
#include "app/controllers.h"
#include "app/debug_password.h"
#include "app/handler_table.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/status_bar.h"
#include "app/widgets/table_picture_strip.h"
#include "link/named_port.h"
#include "link/serial_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Between the Clear button and the log's first line.
constexpr int kGapBelowClear = 2;

// The port the chosen name asks for, the system's or a server's on the network; the
// system's port list is read while the window is being built, for the port box to show
// when the window first appears.
SerialPort *systemPort()
{
    auto *port = new NamedPort;
    port->startEnumeration();
    return port;
}

} // namespace

TForm1::TForm1(UserInterface &ui, SerialPort *port, const QStringList &extraPorts, QWidget *parent)
    : QMainWindow(parent), m_port(port ? port : systemPort()), m_link(*m_port, m_log),
      m_ctx(m_log, m_link, ui, m_state)
{
    setObjectName(u"Form1"_s);
    m_port->setParent(this);
    m_port->setObjectName(u"ComPort1"_s);
    m_ctx.window = this;
    m_ctx.extraPorts = extraPorts;
    m_ctx.names.add(this);
    m_ctx.names.add(m_port);

    m_state.idLabelPrefix.clear();
    m_state.typedLine.clear();
    m_state.rxLine.clear();
    setWindowTitle(QString::fromUtf16(kTitle));

    buildFrame();
    buildMenu();
    buildComponents();

    m_controllers = std::make_unique<Controllers>(m_ctx);
    m_ctx.controllers = m_controllers.get();
    wireEvents();

    m_link.setRs485Id(1);
    m_state.debugPageVisible = false;
    m_state.testState = 0;
    auto &connection = controller<ConnectionController>();
    controller<LanguageController>().applyLanguage();
    connection.applyProfile(m_state.profileIndex);
    connection.showConnectionState();
    controller<DiagnosticsController>().refreshEngineeringControls();
    connection.cbComportEnter();
    control<QTabWidget>(u"pcControl"_s)->setCurrentWidget(control<QWidget>(u"tsPage1"_s));

    control<QTimer>(u"Timer1"_s)->start();
}

TForm1::~TForm1() = default;

void TForm1::buildFrame()
{
    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    client->setFixedSize(880, 580);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    ControlBuilder builder(client, m_ctx.names, m_log);
    builder.build(composition::all());
    // The client area fixes the window's size; only the close and minimise boxes are offered.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto *pages = control<QTabWidget>(u"pcControl"_s);
    pages->setTabVisible(pages->indexOf(control<QWidget>(u"tsPage6"_s)), false);
    control<StatusBar>(u"StatusBar1"_s)->setPanelText(2, u"VARO setting utility"_s);
    // The picture of the table being edited, in the free room left of the table's buttons
    // and above the interval generator (which the caption fits moved up to 160).
    auto *strip = new TablePictureStrip(control<QPlainTextEdit>(u"memPtTable"_s),
                                        control<QWidget>(u"gbPtTable"_s));
    strip->setObjectName(u"pbPtTable"_s);
    strip->setGeometry(8, 20, 96, 136);
    m_ctx.names.add(strip);
    // The Clear button floats over the log and must stay above it; the log's text starts
    // below it, so that the button hides no line's end.
    auto *clear = control<QWidget>(u"btnUartListClear"_s);
    clear->raise();
    auto *pane = control<LogPane>(u"mmUartList"_s);
    pane->keepTextBelow(clear->geometry().bottom() + 1 - pane->y() + kGapBelowClear);
}

void TForm1::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    m_ctx.names.add(bar);

    auto addAction = [this](QAction *action, const QString &name) {
        action->setObjectName(name);
        m_ctx.names.add(action);
    };
    addAction(bar->addAction(u"關閉(&C)"_s), u"mmClose"_s);
    QMenu *language = bar->addMenu(u"語言(&L)"_s);
    language->setObjectName(u"mmLanguageMenu"_s);
    addAction(language->menuAction(), u"mmLanguage"_s);
    QAction *chinese = language->addAction(u"中文(&B)"_s);
    chinese->setCheckable(true);
    chinese->setChecked(true);
    addAction(chinese, u"mmChinese"_s);
    QAction *english = language->addAction(u"English(&E)"_s);
    english->setCheckable(true);
    addAction(english, u"mmEnglish"_s);
    addAction(bar->addAction(u"關於(&A)"_s), u"mmAbout"_s);
}

void TForm1::buildComponents()
{
    auto addTimer = [this](const QString &name, int periodMs) {
        auto *timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(periodMs);
        timer->setTimerType(Qt::PreciseTimer);
        m_ctx.names.add(timer);
    };
    addTimer(u"Timer1"_s, 10);
    addTimer(u"timPtPulse"_s, 1);
    addTimer(u"timLtPulse"_s, 1);
    // Reads the system's ports once a second while the port is closed.
    addTimer(u"timPortList"_s, 1000);
    control<QTimer>(u"timPortList"_s)->setTimerType(Qt::CoarseTimer);

    // A file dialog takes a good part of start-up to make and is seldom opened: each is
    // made when first looked up, and kept from then on.
    auto addDialog = [this](const QString &name, QFileDialog::AcceptMode mode,
                            const QString &filter) {
        m_ctx.names.addOnDemand(name, [this, name, mode, filter]() -> QObject * {
            auto *dialog = new QFileDialog(this);
            dialog->setObjectName(name);
            dialog->setAcceptMode(mode);
            dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
            dialog->setDefaultSuffix(u"txt"_s);
            dialog->setNameFilter(filter);
            return dialog;
        });
    };
    addDialog(u"OpenDialog1"_s, QFileDialog::AcceptOpen, u"TXT Files (*)"_s);
    addDialog(u"SaveDialog1"_s, QFileDialog::AcceptSave, u"TXT (*.txt)"_s);
    // The traffic log's own, so that a log and a backup each keep their folder and name.
    addDialog(u"dlgSaveLog"_s, QFileDialog::AcceptSave, u"LOG (*.log)"_s);
}

void TForm1::pcControlChange()
{
    QWidget *page = control<QTabWidget>(u"pcControl"_s)->currentWidget();
    if (page != control<QWidget>(u"tsPage1"_s)) {
        // Unticking runs the box's click handler, which ends the engineering test.
        control<QCheckBox>(u"cbEngineerTest"_s)->setChecked(false);
    }
    if (page != control<QWidget>(u"tsPage2"_s)) {
        m_state.pollPosition = false;
        control<QPushButton>(u"btnGpTimer"_s)->setChecked(false);
    }
}

void TForm1::StatusBar1DblClick()
{
    const QString entry = m_ctx.ui.askPassword();
    m_state.debugPageVisible = DebugPassword::matches(entry);
    controller<ConnectionController>().showConnectionState();
}

void TForm1::FormClose()
{
    if (m_link.connected())
        m_link.close();
}

void TForm1::mmCloseClick()
{
    close();
}

void TForm1::mmAboutClick()
{
    m_ctx.ui.showAbout();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        for (const HandlerRow *row : m_closeHandlers)
            fire(*row, {.sender = this});
    }
    QMainWindow::closeEvent(event);
}

void TForm1::runHandler(const std::function<void()> &body)
{
    try {
        body();
    } catch (const SerialError &error) {
        // The link closed the port; once the user has seen why, the window shows it closed.
        m_ctx.ui.messageBox(windowTitle(), bilingualMessage(error.chineseText(), error.text()),
                            UserInterface::Icon::Error);
        controller<ConnectionController>().showConnectionState();
    } catch (const std::exception &error) {
        m_ctx.ui.messageBox(windowTitle(), QString::fromUtf8(error.what()),
                            UserInterface::Icon::Error);
    }
}
