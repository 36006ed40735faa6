#include "app/diagnostics_controller.h"

#include "app/app_context.h"

DiagnosticsController::DiagnosticsController(AppContext &context) : m_ctx(context) {}

void DiagnosticsController::refreshEngineeringControls() {}

void DiagnosticsController::cbEngineerTestClick(QObject *) {}

void DiagnosticsController::rbTriggerTestClick(QObject *) {}

void DiagnosticsController::btnEngineerPulseClick(QObject *) {}

void DiagnosticsController::btnEtLtClick(QObject *) {}

void DiagnosticsController::rbO1TriggerTestClick(QObject *) {}

void DiagnosticsController::btnEngTestPulseClick(QObject *) {}

void DiagnosticsController::btnLT1PulseClick(QObject *) {}

void DiagnosticsController::timPtPulseTimer() {}

void DiagnosticsController::timLtPulseTimer() {}

void DiagnosticsController::btnSelfTestOutputClick(QObject *) {}

void DiagnosticsController::btnSelfTestInputClick() {}

void DiagnosticsController::btnO1SelfTestOutputClick(QObject *) {}

void DiagnosticsController::btnO1SelfTestInputClick() {}

void DiagnosticsController::selfTestStep() {}
