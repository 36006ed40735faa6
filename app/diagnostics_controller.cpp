#include "app/diagnostics_controller.h"

#include "app/app_context.h"
#include "diagnostics/self_test_messages.h"
#include "params/integer_conversion.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

const QStringList kTriggerButtons{u"btnEtLt1"_s, u"btnEtLt2"_s, u"btnEtLt3"_s, u"btnEtLt4"_s};
const QStringList kTrainToggles{u"btnLT1Pulse"_s, u"btnLT2Pulse"_s, u"btnLT3Pulse"_s,
                                u"btnLT4Pulse"_s};

QString nameOf(const QObject *sender)
{
    return sender ? sender->objectName() : QString();
}

// Output1 for the first button of a group, Output2 for the second.
int connectorOf(const QObject *sender)
{
    return nameOf(sender).endsWith(u'2') ? 2 : 1;
}

} // namespace

DiagnosticsController::DiagnosticsController(AppContext &context)
    : m_ctx(context), m_sequencer(context.link, context.state.testState)
{
}

QAbstractButton *DiagnosticsController::button(QStringView name) const
{
    return m_ctx.names.get<QAbstractButton>(name.toString());
}

bool DiagnosticsController::isSelected(const ForcedRow &row, ForcedState state) const
{
    const QAbstractButton *radio = button(row.radio(state));
    return radio && radio->isChecked();
}

void DiagnosticsController::select(const ForcedRow &row, ForcedState state)
{
    if (QAbstractButton *radio = button(row.radio(state)))
        radio->setChecked(true);
}

void DiagnosticsController::releaseRows(RowGroup group)
{
    for (const ForcedRow &row : forcedRows(group))
        select(row, ForcedState::Normal);
}

void DiagnosticsController::enableGroup(RowGroup group, bool enabled)
{
    for (const ForcedRow &row : forcedRows(group)) {
        for (const QStringView name : {row.normal, row.on, row.off, row.pulseButton}) {
            if (QAbstractButton *control = button(name))
                control->setEnabled(enabled);
        }
    }
}

void DiagnosticsController::refreshEngineeringControls()
{
    const auto *first = m_ctx.names.get<QCheckBox>(u"cbEngineerTest"_s);
    const bool firstOn = first && first->isChecked();
    enableGroup(RowGroup::Engineering, firstOn);
    for (const QString &name : kTriggerButtons + QStringList{u"edtEtFreq"_s, u"edtEtCount"_s}) {
        if (auto *control = m_ctx.names.get<QWidget>(name))
            control->setEnabled(firstOn);
    }

    const auto *second = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
    const bool secondOn = second && second->isChecked();
    enableGroup(RowGroup::SecondEngineering, secondOn);
    for (QAbstractButton *toggle : trainToggles())
        toggle->setEnabled(secondOn);
}

void DiagnosticsController::cbEngineerTestClick(QObject *)
{
    const auto *first = m_ctx.names.get<QCheckBox>(u"cbEngineerTest"_s);
    if (first && !first->isChecked())
        releaseRows(RowGroup::Engineering);
    const auto *second = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
    if (second && !second->isChecked())
        releaseRows(RowGroup::SecondEngineering);
    refreshEngineeringControls();
}

void DiagnosticsController::rbTriggerTestClick(QObject *sender)
{
    ForcedState state = ForcedState::Normal;
    const ForcedRow *row = rowOfRadio(nameOf(sender), state);
    if (!row || row->group == RowGroup::SecondEngineering)
        return;
    m_ctx.link.queryLogged(row->command(state));
}

void DiagnosticsController::btnEngineerPulseClick(QObject *sender)
{
    const ForcedRow *row = rowOfPulseButton(nameOf(sender));
    if (!row || row->group != RowGroup::Engineering)
        return;
    if (!isSelected(*row, ForcedState::Normal))
        select(*row, ForcedState::Normal);
    m_ctx.link.queryLogged(pulseCommand(row->output));
}

void DiagnosticsController::btnEtLtClick(QObject *sender)
{
    const int n = int(kTriggerButtons.indexOf(nameOf(sender))) + 1;
    if (n < 1)
        return;
    // Both lines are built before either is sent, so a refused field sends nothing.
    const QString frequency =
        triggerFrequencyCommand(m_ctx.names.get<QLineEdit>(u"edtEtFreq"_s)->text());
    const QString count =
        triggerCountCommand(n, m_ctx.names.get<QLineEdit>(u"edtEtCount"_s)->text());
    m_ctx.link.queryLogged(frequency);
    m_ctx.link.queryLogged(count);
}

void DiagnosticsController::rbO1TriggerTestClick(QObject *sender)
{
    ForcedState state = ForcedState::Normal;
    const ForcedRow *row = rowOfRadio(nameOf(sender), state);
    if (!row || row->group != RowGroup::SecondEngineering)
        return;
    m_ctx.link.transact(row->command(state));
}

void DiagnosticsController::btnEngTestPulseClick(QObject *sender)
{
    const ForcedRow *row = rowOfPulseButton(nameOf(sender));
    if (!row || row->group != RowGroup::SecondEngineering)
        return;
    m_pulse.start(row->output);
    m_ctx.names.get<QTimer>(u"timPtPulse"_s)->start();
}

void DiagnosticsController::timPtPulseTimer()
{
    // Between the steps of a long action its transactions own the link; the pulse waits.
    if (m_ctx.state.longActionRunning)
        return;
    const VirtualStep step = m_pulse.step();
    const ForcedRow &row = engineeringRow(Variant::Second, m_pulse.pulseTarget);
    if (step.kind == VirtualStep::Select || step.kind == VirtualStep::SelectAndStop)
        select(row, step.state);
    if (step.kind == VirtualStep::SelectAndStop || step.kind == VirtualStep::Stop)
        m_ctx.names.get<QTimer>(u"timPtPulse"_s)->stop();
}

QList<QAbstractButton *> DiagnosticsController::trainToggles() const
{
    QList<QAbstractButton *> toggles;
    for (const QString &name : kTrainToggles) {
        if (QAbstractButton *toggle = button(name))
            toggles.append(toggle);
    }
    return toggles;
}

bool DiagnosticsController::anyTrainToggleDown() const
{
    for (const QAbstractButton *toggle : trainToggles()) {
        if (toggle->isChecked())
            return true;
    }
    return false;
}

void DiagnosticsController::releaseTrainToggles()
{
    for (QAbstractButton *toggle : trainToggles())
        toggle->setChecked(false);
}

// A click while a train runs arrives through the train's own event delivery: it ends
// that train, and the interrupted loop then finds no toggle down and leaves.
void DiagnosticsController::btnLT1PulseClick(QObject *sender)
{
    bool &running = m_ctx.state.trainRunning;
    if (running) {
        running = false;
        releaseTrainToggles();
    }
    const int n = int(kTrainToggles.indexOf(nameOf(sender))) + 1;
    if (n < 1)
        return;
    m_train.trainTarget = lineTrigger(n);
    if (anyTrainToggleDown()) {
        running = true;
        m_train.trainStep = 0;
        m_train.start(toInteger(m_ctx.names.get<QLineEdit>(u"edtO1EtCount"_s)->text()));
        const auto *enable = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
        do {
            timLtPulseTimer();
            if (!anyTrainToggleDown())
                break;
            m_ctx.ui.deliverPendingEvents();
        } while (enable->isChecked());
    } else {
        m_train.trainRemaining = 0;
    }
    running = false;
    m_train.trainStep = VirtualTrain::kFinalStep;
    timLtPulseTimer();
}

void DiagnosticsController::timLtPulseTimer()
{
    const VirtualStep step = m_train.step();
    auto *count = m_ctx.names.get<QLineEdit>(u"edtO1EtCount"_s);
    switch (step.kind) {
    case VirtualStep::ShowCount:
        count->setText(QString::number(step.value));
        break;
    case VirtualStep::Select:
        select(engineeringRow(Variant::Second, m_train.trainTarget), step.state);
        break;
    case VirtualStep::Finish:
        for (int n = 1; n <= 4; ++n)
            select(engineeringRow(Variant::Second, lineTrigger(n)), ForcedState::Normal);
        releaseTrainToggles();
        m_ctx.names.get<QTimer>(u"timLtPulse"_s)->stop();
        count->setText(QString::number(step.value));
        break;
    default:
        break;
    }
}

// The lamps cycle in the ticks that the end box's modal loop keeps delivering.
void DiagnosticsController::runLampTest(Variant variant, QObject *sender)
{
    const int connector = connectorOf(sender);
    m_ctx.ui.messageBox(selfTestText::cableCaption(), selfTestText::lampPrompt(connector));
    m_sequencer.startLamps(variant, connector);
    m_ctx.ui.messageBox(selfTestText::endCaption(), selfTestText::endText());
    m_sequencer.finish(variant, connector);
}

void DiagnosticsController::runInputTest(Variant variant)
{
    m_ctx.ui.messageBox(selfTestText::cableCaption(), selfTestText::inputPrompt());
    m_sequencer.startInput(variant);
}

void DiagnosticsController::btnSelfTestOutputClick(QObject *sender)
{
    runLampTest(Variant::First, sender);
}

void DiagnosticsController::btnSelfTestInputClick()
{
    runInputTest(Variant::First);
}

void DiagnosticsController::btnO1SelfTestOutputClick(QObject *sender)
{
    runLampTest(Variant::Second, sender);
}

void DiagnosticsController::btnO1SelfTestInputClick()
{
    runInputTest(Variant::Second);
}

void DiagnosticsController::selfTestStep()
{
    const SelfTestResult result = m_sequencer.step();
    if (result == SelfTestResult::Running)
        return;
    m_ctx.ui.messageBox(selfTestText::resultCaption(result), selfTestText::resultText(result),
                        result == SelfTestResult::Failed ? UserInterface::Icon::Error
                                                         : UserInterface::Icon::None);
}
