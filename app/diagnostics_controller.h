#pragma once

struct AppContext;
class QObject;

// Engineering test mode, virtual pulses and the cable self-tests.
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

private:
    AppContext &m_ctx;
};
