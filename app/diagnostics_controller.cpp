/*
 * Runs the window's output and input tests: forced outputs, single pulses, pulse trains and self
 * tests. A click arrives with a Binding that carries the row, state or number, and ControlMap
 * leads from a row to its buttons. The first engineering group and the Debug rows send their
 * commands straight from the click. Pulses and trains of the second group advance step by step
 * instead, each step coming back as a VirtualStep that is carried out on the radio buttons, while
 * self tests are stepped by the sequencer.
 */
#include "app/diagnostics_controller.h"

#include "app/app_context.h"
#include "app/control_map.h"
#include "app/handler_table.h"
#include "app/widgets/status_bar.h"
#include "diagnostics/self_test_messages.h"
#include "params/integer_conversion.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

DiagnosticsController::DiagnosticsController(AppContext &context)
    : m_ctx(context), m_sequencer(context.link, context.state.testState)
{
}

QAbstractButton *DiagnosticsController::button(const QString &name) const
{
    return m_ctx.names.get<QAbstractButton>(name);
}

QAbstractButton *DiagnosticsController::radio(const ForcedRow &row, ForcedState state) const
{
    return button(ControlMap::instance().radio(row, state));
}

QTimer *DiagnosticsController::timer(const QString &name) const
{
    return m_ctx.names.get<QTimer>(name);
}

bool DiagnosticsController::isSelected(const ForcedRow &row, ForcedState state) const
{
    const QAbstractButton *choice = radio(row, state);
    return choice && choice->isChecked();
}

void DiagnosticsController::select(const ForcedRow &row, ForcedState state)
{
    if (QAbstractButton *choice = radio(row, state))
        choice->setChecked(true);
}

void DiagnosticsController::releaseRows(RowGroup group)
{
    for (const ForcedRow &row : forcedRows(group))
        select(row, ForcedState::Normal);
}

void DiagnosticsController::enableGroup(RowGroup group, bool enabled)
{
    const ControlMap &map = ControlMap::instance();
    for (const ForcedRow &row : forcedRows(group)) {
        for (const QString &name :
             {map.radio(row, ForcedState::Normal), map.radio(row, ForcedState::On),
              map.radio(row, ForcedState::Off), map.pulseButton(row)}) {
            if (QAbstractButton *control = button(name))
                control->setEnabled(enabled);
        }
    }
}

// Each engineering group is enabled exactly while its box is ticked, and a missing box counts as
// unticked. The burst fields and buttons go with the first group, the train toggles with the
// second.
void DiagnosticsController::refreshEngineeringControls()
{
    const auto *first = m_ctx.names.get<QCheckBox>(u"cbEngineerTest"_s);
    const bool firstOn = first && first->isChecked();
    enableGroup(RowGroup::Engineering, firstOn);
    QStringList burst{u"edtEtFreq"_s, u"edtEtCount"_s};
    // The button names come from the handler table, so a sender added there is covered here too.
    // The result is used unchecked: the table must keep an entry of this name.
    for (const Sender &trigger : findHandler(u"btnEtLtClick"_s)->senders)
        burst.append(trigger.name);
    for (const QString &name : burst) {
        if (auto *control = m_ctx.names.get<QWidget>(name))
            control->setEnabled(firstOn);
    }

    const auto *second = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
    const bool secondOn = second && second->isChecked();
    enableGroup(RowGroup::SecondEngineering, secondOn);
    for (QAbstractButton *toggle : trainToggles())
        toggle->setEnabled(secondOn);
}

void DiagnosticsController::cbEngineerTestClick()
{
    // Both boxes are looked at, whichever was clicked. A group whose box is unticked is put back
    // to Normal before its controls are disabled, so no row stays displayed as forced behind
    // disabled buttons.
    const auto *first = m_ctx.names.get<QCheckBox>(u"cbEngineerTest"_s);
    if (first && !first->isChecked())
        releaseRows(RowGroup::Engineering);
    const auto *second = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
    if (second && !second->isChecked())
        releaseRows(RowGroup::SecondEngineering);
    refreshEngineeringControls();
}

void DiagnosticsController::rbTriggerTestClick(const Binding &binding)
{
    const ForcedRow *row = binding.forced;
    // Rows of the second group are turned away here and handled by rbO1TriggerTestClick, which
    // sends with transact instead of queryLogged.
    if (!row || row->group == RowGroup::SecondEngineering)
        return;
    m_ctx.link.queryLogged(row->command(binding.state));
}

void DiagnosticsController::btnEngineerPulseClick(const Binding &binding)
{
    const ForcedRow *row = binding.forced;
    if (!row || row->group != RowGroup::Engineering)
        return;
    // A row still at On or Off is set to Normal before the pulse command goes out.
    if (!isSelected(*row, ForcedState::Normal))
        select(*row, ForcedState::Normal);
    m_ctx.link.queryLogged(pulseCommand(row->output));
}

void DiagnosticsController::btnEtLtClick(const Binding &binding)
{
    const int n = binding.number;
    if (n < 1 || n > 4)
        return;
    // Both lines are built before either is sent, so a refused field sends nothing.
    const QString frequency =
        triggerFrequencyCommand(m_ctx.names.get<QLineEdit>(u"edtEtFreq"_s)->text());
    const QString count =
        triggerCountCommand(n, m_ctx.names.get<QLineEdit>(u"edtEtCount"_s)->text());
    m_ctx.link.queryLogged(frequency);
    m_ctx.link.queryLogged(count);
}

void DiagnosticsController::rbO1TriggerTestClick(const Binding &binding)
{
    const ForcedRow *row = binding.forced;
    if (!row || row->group != RowGroup::SecondEngineering)
        return;
    m_ctx.link.transact(row->command(binding.state));
}

void DiagnosticsController::btnEngTestPulseClick(const Binding &binding)
{
    const ForcedRow *row = binding.forced;
    QTimer *pulseTimer = timer(u"timPtPulse"_s);
    if (!row || row->group != RowGroup::SecondEngineering || !pulseTimer)
        return;
    // This only sets the target and starts the timer; the steps are taken in timPtPulseTimer.
    m_pulse.start(row->output);
    pulseTimer->start();
}

void DiagnosticsController::timPtPulseTimer()
{
    // Between the steps of a long action its transactions own the link; the pulse waits.
    if (m_ctx.state.longActionRunning)
        return;
    const VirtualStep step = m_pulse.step();
    const ForcedRow &row = engineeringRow(Variant::Second, m_pulse.pulseTarget);
    // SelectAndStop meets both conditions: its state is selected first and then the timer is
    // stopped.
    if (step.kind == VirtualStep::Select || step.kind == VirtualStep::SelectAndStop)
        select(row, step.state);
    if (step.kind == VirtualStep::SelectAndStop || step.kind == VirtualStep::Stop) {
        if (QTimer *pulseTimer = timer(u"timPtPulse"_s))
            pulseTimer->stop();
    }
}

QList<QAbstractButton *> DiagnosticsController::trainToggles() const
{
    QList<QAbstractButton *> toggles;
    // The toggles are the senders of the train handler; names without a control are left out, so
    // callers need no null check.
    for (const Sender &sender : findHandler(u"btnLT1PulseClick"_s)->senders) {
        if (QAbstractButton *toggle = button(sender.name))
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
void DiagnosticsController::btnLT1PulseClick(const Binding &binding)
{
    // A reference into the shared state: a nested call of this method sees the flag that the
    // interrupted one set, and clears it.
    bool &running = m_ctx.state.trainRunning;
    if (running) {
        running = false;
        releaseTrainToggles();
    }
    const int n = binding.number;
    if (n < 1 || n > 4)
        return;
    m_train.trainTarget = lineTrigger(n);
    // When a running train was just ended, the release above has raised the toggles, the clicked
    // one included. Such a click therefore takes the else branch and starts no new train, even for
    // another output.
    if (anyTrainToggleDown()) {
        running = true;
        m_train.trainStep = 0;
        m_train.start(toInteger(m_ctx.names.get<QLineEdit>(u"edtO1EtCount"_s)->text()));
        const auto *enable = m_ctx.names.get<QCheckBox>(u"cbO1EngineerTest"_s);
        do {
            // The loop takes the steps itself. It ends when no toggle is down, after a finished
            // train or a click, or when the engineering box is unticked.
            timLtPulseTimer();
            if (!anyTrainToggleDown())
                break;
            // Lets clicks through between two steps; without it neither the toggles nor the box
            // could change while the loop runs.
            m_ctx.ui.deliverPendingEvents();
        } while (enable->isChecked());
    } else {
        m_train.trainRemaining = 0;
    }
    running = false;
    // Both branches end with a step taken from kFinalStep, so the clean-up does not depend on how
    // far the train got.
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
        // All four rows are released, not just the target: a click on another output that ends a
        // train has already changed trainTarget.
        for (int n = 1; n <= 4; ++n)
            select(engineeringRow(Variant::Second, lineTrigger(n)), ForcedState::Normal);
        // This is also how the loop in btnLT1PulseClick learns that the train is over.
        releaseTrainToggles();
        if (QTimer *trainTimer = timer(u"timLtPulse"_s))
            trainTimer->stop();
        count->setText(QString::number(step.value));
        break;
    default:
        break;
    }
}

// The lamps cycle in the ticks that the end box's modal loop keeps delivering.
void DiagnosticsController::runLampTest(Variant variant, int connector)
{
    // The test starts once the cable prompt is closed, and closing the second box ends it.
    m_ctx.ui.messageBox(selfTestText::cableCaption(), selfTestText::lampPrompt(connector));
    m_sequencer.startLamps(variant, connector);
    m_ctx.ui.messageBox(selfTestText::endCaption(), selfTestText::endText());
    m_sequencer.finish(variant, connector);
}

// Unlike the lamp test, this returns while the test is still running; selfTestStep carries it on
// and reports the result.
void DiagnosticsController::runInputTest(Variant variant)
{
    m_ctx.ui.messageBox(selfTestText::cableCaption(), selfTestText::inputPrompt());
    m_sequencer.startInput(variant);
    showInputTestRunning();
}

void DiagnosticsController::showInputTestRunning()
{
    // The third panel; the first two report a link-speed change.
    constexpr int kPanel = 2;
    auto *bar = m_ctx.names.get<StatusBar>(u"StatusBar1"_s);
    if (!bar)
        return;
    if (m_sequencer.inputTestRunning()) {
        // Saved only once per test, since on later calls the panel already holds the test's own
        // text.
        if (!m_panelBeforeInputTest)
            m_panelBeforeInputTest = bar->panelText(kPanel);
        // Phases count from 0 but are shown from 1: phase 0 reads as 1.
        bar->setPanelText(kPanel, selfTestText::inputRunning(m_sequencer.testPhase() + 1));
    } else if (m_panelBeforeInputTest) {
        // The saved text is dropped once restored, so later calls without a running test leave the
        // panel alone.
        bar->setPanelText(kPanel, *m_panelBeforeInputTest);
        m_panelBeforeInputTest.reset();
    }
}

void DiagnosticsController::btnSelfTestOutputClick(const Binding &binding)
{
    // Any number other than 2 means connector 1.
    runLampTest(Variant::First, binding.number == 2 ? 2 : 1);
}

void DiagnosticsController::btnSelfTestInputClick()
{
    runInputTest(Variant::First);
}

void DiagnosticsController::btnO1SelfTestOutputClick(const Binding &binding)
{
    runLampTest(Variant::Second, binding.number == 2 ? 2 : 1);
}

void DiagnosticsController::btnO1SelfTestInputClick()
{
    runInputTest(Variant::Second);
}

void DiagnosticsController::selfTestStep()
{
    const SelfTestResult result = m_sequencer.step();
    // The panel is updated before the result box opens, so it no longer shows a running test
    // behind the box when the test has ended.
    showInputTestRunning();
    if (result == SelfTestResult::Running)
        return;
    m_ctx.ui.messageBox(selfTestText::resultCaption(result), selfTestText::resultText(result),
                        result == SelfTestResult::Failed ? UserInterface::Icon::Error
                                                         : UserInterface::Icon::None);
}
