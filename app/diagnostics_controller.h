#pragma once

#include "diagnostics/forced_rows.h"
#include "diagnostics/self_test.h"
#include "diagnostics/virtual_pulse.h"

#include <QList>

struct AppContext;
class QAbstractButton;
class QObject;

// Engineering test mode, virtual pulses and the cable self-tests: connects the buttons,
// boxes and timers to the diagnostics code and shows what it reports.
class DiagnosticsController
{
public:
    explicit DiagnosticsController(AppContext &context);

    void refreshEngineeringControls();
    void cbEngineerTestClick(QObject *sender);
    void rbTriggerTestClick(QObject *sender);
    void btnEngineerPulseClick(QObject *sender);
    void btnEtLtClick(QObject *sender);
    void rbO1TriggerTestClick(QObject *sender);
    void btnEngTestPulseClick(QObject *sender);
    void btnLT1PulseClick(QObject *sender);
    void timPtPulseTimer();
    void timLtPulseTimer();
    void btnSelfTestOutputClick(QObject *sender);
    void btnSelfTestInputClick();
    void btnO1SelfTestOutputClick(QObject *sender);
    void btnO1SelfTestInputClick();
    void selfTestStep();

    const SelfTestSequencer &sequencer() const { return m_sequencer; }
    const VirtualTrain &train() const { return m_train; }

private:
    QAbstractButton *button(QStringView name) const;
    bool isSelected(const ForcedRow &row, ForcedState state) const;
    // Selecting a state that is not yet selected runs the row's click handler.
    void select(const ForcedRow &row, ForcedState state);
    void releaseRows(RowGroup group);
    void enableGroup(RowGroup group, bool enabled);
    QList<QAbstractButton *> trainToggles() const;
    bool anyTrainToggleDown() const;
    void releaseTrainToggles();
    void runLampTest(Variant variant, QObject *sender);
    void runInputTest(Variant variant);

    AppContext &m_ctx;
    SelfTestSequencer m_sequencer;
    VirtualPulse m_pulse;
    VirtualTrain m_train;
};
