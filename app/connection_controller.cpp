#include "app/connection_controller.h"

#include "app/app_context.h"
#include "app/connection_controls.h"
#include "app/profile_layout.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "device/connection_state.h"
#include "device/speed_change.h"
#include "i18n/state_texts.h"
#include "params/integer_conversion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

ConnectionController::ConnectionController(AppContext &context) : m_ctx(context) {}

// The index, not the name, is kept: ports that appeared in front of the chosen one move
// the selection to another name. An index past the new end leaves nothing selected.
void ConnectionController::cbComportEnter()
{
    auto *combo = m_ctx.names.get<QComboBox>(u"cbComport"_s);
    const int previous = combo->currentIndex();
    QStringList ports = m_ctx.extraPorts;
    for (const QString &name : m_ctx.link.port().enumeratePorts()) {
        if (!ports.contains(name))
            ports.append(name);
    }
    combo->clear();
    combo->addItems(ports);
    combo->setCurrentIndex(previous >= 0 ? previous : 0);
}

void ConnectionController::btnComportClick()
{
    if (m_ctx.link.connected()) {
        m_ctx.link.close();
        showConnectionState();
        return;
    }
    connect();
}

void ConnectionController::connect()
{
    auto *ports = m_ctx.names.get<QComboBox>(u"cbComport"_s);
    if (ports->currentIndex() < 0) {
        showMessage(DeviceMessage::NoDevice);
        return;
    }
    const ConnectOutcome outcome =
        connectDevice(m_ctx.link, ports->itemText(ports->currentIndex()));
    if (!outcome.found) {
        showMessage(outcome.message);
        return;
    }
    // Only a pick by the user changes the speed; this selection just reports it.
    m_ctx.names.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(outcome.speedIndex);
    adoptProfile(outcome.profile, outcome.message == DeviceMessage::VersionError);
}

void ConnectionController::adoptProfile(int profile, bool unknownVersion)
{
    m_ctx.state.profileIndex = profile;
    if (unknownVersion)
        showMessage(DeviceMessage::VersionError);
    applyProfile(m_ctx.state.profileIndex);
    showConnectionState();
}

void ConnectionController::showConnectionState()
{
    const bool connected = m_ctx.link.connected();

    auto *pages = m_ctx.names.get<QTabWidget>(u"pcControl"_s);
    pages->setTabVisible(pages->indexOf(m_ctx.names.get<QWidget>(u"tsPage6"_s)),
                         m_ctx.state.debugPageVisible);

    // The caption follows the tick of the Chinese menu entry, whatever the other entry says.
    const bool chinese = m_ctx.names.get<QAction>(u"mmChinese"_s)->isChecked();
    m_ctx.names.get<QPushButton>(u"btnComport"_s)
        ->setText(connectButtonCaption(chinese ? Language::Chinese : Language::English, connected));
    m_ctx.names.get<QWidget>(u"cbComport"_s)->setEnabled(!connected);

    const bool busControls = connected && rs485Selected();
    m_ctx.names.get<QWidget>(u"btnRs485Set"_s)->setEnabled(busControls);
    m_ctx.names.get<QWidget>(u"cbRs485Set"_s)->setEnabled(busControls);
    m_ctx.names.get<QLabel>(u"labRs485Set"_s)
        ->setText(busControls ? busIdLabel(m_ctx.state.idLabelPrefix, m_ctx.link.rs485Id())
                              : QString());

    for (const QString &name : connectionControls()) {
        auto *widget = m_ctx.names.get<QWidget>(name);
        if (!widget)
            continue;
        // Unticking runs the box's click handler, which ends that engineering test mode.
        if (!connected && isEngineeringTestBox(name))
            static_cast<QCheckBox *>(widget)->setChecked(false);
        widget->setEnabled(connected);
    }
}

void ConnectionController::applyProfile(int profile)
{
    const auto memoHeight = [this](QStringView memo) {
        return m_ctx.names.get<QWidget>(memo.toString())->height();
    };
    for (const ControlPlacement &placement : placeProfile(profile, memoHeight)) {
        auto *widget = m_ctx.names.get<QWidget>(placement.name);
        if (!widget)
            continue;
        widget->setVisible(placement.visible);
        if (!placement.moved)
            continue;
        const int width =
            placement.width == ControlPlacement::kKeepWidth ? widget->width() : placement.width;
        widget->setGeometry(placement.left, placement.top, width, widget->height());
    }
}

void ConnectionController::btnRs485SetClick()
{
    const int busId = toInteger(m_ctx.names.get<QComboBox>(u"cbRs485Set"_s)->currentText());
    m_ctx.link.setRs485Id(busId);
    m_ctx.names.get<QLabel>(u"labRs485Set"_s)
        ->setText(busIdLabel(m_ctx.state.idLabelPrefix, busId));
    const BusIdOutcome outcome = selectBusId(m_ctx.link, busId);
    adoptProfile(outcome.profile, outcome.message == DeviceMessage::VersionError);
}

void ConnectionController::cbCmdSumSelect()
{
    const int speedIndex = m_ctx.names.get<QComboBox>(u"cbCmdSum"_s)->currentIndex();
    const bool store = m_ctx.names.get<QCheckBox>(u"cbbCmdSum"_s)->isChecked();
    auto *bar = m_ctx.names.get<StatusBar>(u"StatusBar1"_s);
    const StatusPanels showStatus = [bar](const QString &command, const QString &reply) {
        bar->setPanelText(1, reply);
        bar->setPanelText(0, command);
    };
    showMessage(changeLinkSpeed(m_ctx.link, speedIndex, store, showStatus).message);
}

void ConnectionController::rgComportClick()
{
    m_ctx.link.setRs485(rs485Selected());
}

bool ConnectionController::rs485Selected() const
{
    return m_ctx.names.get<RadioGroup>(u"rgComport"_s)->itemIndex() == 1;
}

// The success report is a plain box; every failure an error box titled "錯誤".
void ConnectionController::showMessage(DeviceMessage message)
{
    const UserInterface::Icon icon =
        deviceMessageIsError(message) ? UserInterface::Icon::Error : UserInterface::Icon::None;
    m_ctx.ui.messageBox(deviceMessageTitle(message), deviceMessageText(message), icon);
}
