#pragma once

#include "diagnostics/forced_rows.h"
#include "diagnostics/self_test.h"
#include "diagnostics/virtual_pulse.h"

#include <QList>
#include <QString>
#include <optional>

struct AppContext;
struct Binding;
class QAbstractButton;
class QTimer;

// Engineering test mode, virtual pulses and the cable self-tests: connects the buttons,
// boxes and timers to the diagnostics code and shows what it reports.
class DiagnosticsController
{
public:
    explicit DiagnosticsController(AppContext &context);

    void refreshEngineeringControls();
    void cbEngineerTestClick();
    void rbTriggerTestClick(const Binding &binding);
    void btnEngineerPulseClick(const Binding &binding);
    void btnEtLtClick(const Binding &binding);
    void rbO1TriggerTestClick(const Binding &binding);
    void btnEngTestPulseClick(const Binding &binding);
    void btnLT1PulseClick(const Binding &binding);
    void timPtPulseTimer();
    void timLtPulseTimer();
    void btnSelfTestOutputClick(const Binding &binding);
    void btnSelfTestInputClick();
    void btnO1SelfTestOutputClick(const Binding &binding);
    void btnO1SelfTestInputClick();
    void selfTestStep();

    const SelfTestSequencer &sequencer() const { return m_sequencer; }
    const VirtualTrain &train() const { return m_train; }

private:
    QAbstractButton *button(const QString &name) const;
    QAbstractButton *radio(const ForcedRow &row, ForcedState state) const;
    bool isSelected(const ForcedRow &row, ForcedState state) const;
    // Selecting a state that is not yet selected runs the row's click handler.
    void select(const ForcedRow &row, ForcedState state);
    void releaseRows(RowGroup group);
    void enableGroup(RowGroup group, bool enabled);
    QList<QAbstractButton *> trainToggles() const;
    bool anyTrainToggleDown() const;
    void releaseTrainToggles();
    QTimer *timer(const QString &name) const;
    void runLampTest(Variant variant, int connector);
    void runInputTest(Variant variant);
    // The status bar says that an input test runs, and how far it has got, for as long
    // as it does; then it shows what it showed before.
    void showInputTestRunning();

    AppContext &m_ctx;
    SelfTestSequencer m_sequencer;
    VirtualPulse m_pulse;
    VirtualTrain m_train;
    // The status panel's own text while it shows the running input test.
    std::optional<QString> m_panelBeforeInputTest;
};
