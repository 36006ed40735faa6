#include "app/connection_controller.h"

#include "app/app_context.h"
#include "app/bilingual_message.h"
#include "app/cancel_texts.h"
#include "app/connection_controls.h"
#include "app/controllers.h"
#include "app/long_action.h"
#include "app/profile_layout.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"
#include "device/bus_id.h"
#include "device/bus_scan.h"
#include "device/connect_sequence.h"
#include "device/connection_state.h"
#include "device/identification.h"
#include "device/speed_change.h"
#include "i18n/state_texts.h"
#include "link/command_line.h"
#include "link/serial_error.h"
#include "params/integer_conversion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// The IDs the ID box lists, which a scan from the window asks.
constexpr int kFirstListedBusId = 1;
constexpr int kLastListedBusId = 9;

// "2 VARO_K410 0 2 5 profile 7"; "profile ?" for an identification that fits none.
QString busUnitLine(const BusUnitFound &unit)
{
    const QString profile =
        unit.profile == kUnidentifiedProfile ? u"?"_s : QString::number(unit.profile);
    return u"%1 %2 profile %3"_s.arg(QString::number(unit.id), escapedText(unit.identification),
                                     profile);
}

// The status bar's panel for the window's own notes.
constexpr int kStatusPanel = 2;

// On one line: the panel is one line high.
QString portGoneText(const QString &gone, const QString &selected)
{
    if (selected.isEmpty())
        return u"%1 已移除 · %1 is gone"_s.arg(gone);
    return u"%1 已移除，改選 %2 · %1 is gone, %2 selected"_s.arg(gone, selected);
}

} // namespace

ConnectionController::ConnectionController(AppContext &context) : m_ctx(context) {}

void ConnectionController::cbComportEnter()
{
    refreshPorts();
}

void ConnectionController::followPorts()
{
    if (m_ctx.link.connected())
        return;
    // A system that cannot list its ports would otherwise raise a box every second; the
    // list stays as it was, and giving the selector the focus still shows the error.
    try {
        refreshPorts();
    } catch (const SerialError &) {
    }
}

// The selected port is kept by its name, not its place: with adapters plugged in and out
// under the user, the place would silently name another adapter. A selected port that is
// gone gives way to the first port, and the status bar says so. With nothing selected
// before, the first port is selected.
void ConnectionController::refreshPorts()
{
    auto *combo = m_ctx.names.get<QComboBox>(u"cbComport"_s);
    const QString previous = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    QStringList ports = m_ctx.extraPorts;
    for (const QString &name : m_ctx.link.port().enumeratePorts()) {
        if (!ports.contains(name))
            ports.append(name);
    }
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    if (shown == ports && (combo->currentIndex() >= 0 || ports.isEmpty()))
        return;

    combo->clear();
    combo->addItems(ports);
    const int kept = previous.isEmpty() ? -1 : int(ports.indexOf(previous));
    combo->setCurrentIndex(kept >= 0 ? kept : 0);
    if (!previous.isEmpty() && kept < 0) {
        m_ctx.names.get<StatusBar>(u"StatusBar1"_s)
            ->setPanelText(kStatusPanel, portGoneText(previous, combo->currentText()));
    }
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
    forgetVersion();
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
    // The port list follows plugging only while it can be chosen from.
    if (auto *follow = m_ctx.names.get<QTimer>(u"timPortList"_s))
        connected ? follow->stop() : follow->start();

    const bool busControls = connected && rs485Selected();
    m_ctx.names.get<QWidget>(u"btnRs485Set"_s)->setEnabled(busControls);
    m_ctx.names.get<QWidget>(u"cbRs485Set"_s)->setEnabled(busControls);
    showScanAllowed();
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
    forgetVersion();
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
    const DeviceMessage message =
        changeLinkSpeed(m_ctx.link, speedIndex, store, showStatus).message;
    // The server's speed is the line's, and no item names it.
    if (message == DeviceMessage::SpeedNotSettable)
        m_ctx.names.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(-1);
    showMessage(message);
}

void ConnectionController::rgComportClick()
{
    m_ctx.link.setRs485(rs485Selected());
    showScanAllowed();
}

// A bus can be scanned on the RS485 way, connected or not.
void ConnectionController::showScanAllowed()
{
    if (auto *scan = m_ctx.names.get<QWidget>(u"btnRs485Scan"_s))
        scan->setEnabled(rs485Selected());
}

void ConnectionController::btnRs485ScanClick()
{
    auto *ports = m_ctx.names.get<QComboBox>(u"cbComport"_s);
    const bool connected = m_ctx.link.connected();
    if (!connected && ports->currentIndex() < 0) {
        showMessage(DeviceMessage::NoDevice);
        return;
    }
    BusScanRequest request;
    request.portName = connected ? m_ctx.link.port().portName() : ports->currentText();
    for (int id = kFirstListedBusId; id <= kLastListedBusId; ++id)
        request.ids.append(id);
    // The speed selector shows the speed the link was opened at.
    request.speedIndex = connected ? m_ctx.names.get<QComboBox>(u"cbCmdSum"_s)->currentIndex() : -1;

    BusScanOutcome outcome;
    bool stopped = false;
    {
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnRs485Scan"_s), 0, true);
        request.progress = action.report();
        m_ctx.link.setStopRequest(action.stopRequest());
        const auto noStop = qScopeGuard([this] { m_ctx.link.setStopRequest({}); });
        try {
            outcome = scanBus(m_ctx.link, request);
        } catch (const LinkStopped &) {
            stopped = true;
        }
    }
    if (stopped) {
        m_ctx.ui.messageBox(cancel_text::caption(),
                            bilingualMessage(u"掃描已取消，沒有選擇任何裝置。"_s,
                                             u"Scan cancelled; no unit was chosen."_s),
                            UserInterface::Icon::Warning);
        return;
    }
    if (outcome.units.empty()) {
        showMessage(outcome.message);
        return;
    }

    QStringList units;
    for (const BusUnitFound &unit : outcome.units)
        units.append(busUnitLine(unit));
    const bool chinese = m_ctx.names.get<QAction>(u"mmChinese"_s)->isChecked();
    const int chosen = m_ctx.ui.chooseFromList(
        controlCaption(m_ctx, u"btnRs485Scan"_s),
        chinese ? u"找到的裝置：選一個，它的 ID 會填入 ID 欄。"_s
                : u"Units found: choose one to put its ID into the ID box."_s,
        units, chinese ? u"選擇"_s : u"Choose"_s, chinese ? u"取消"_s : u"Cancel"_s);
    if (chosen < 0 || chosen >= int(outcome.units.size()))
        return;
    // As if typed: the ID is taken only when the user presses Set.
    m_ctx.names.get<QComboBox>(u"cbRs485Set"_s)
        ->setEditText(QString::number(outcome.units[std::size_t(chosen)].id));
}

// The version shown was another unit's: the field shows its caption until the version of
// the unit now talked to is read.
void ConnectionController::forgetVersion()
{
    if (m_ctx.controllers)
        m_ctx.controllers->get<LanguageController>().applyCaption(u"edtVer"_s);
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
