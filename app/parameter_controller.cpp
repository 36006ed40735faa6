#include "app/parameter_controller.h"

#include "app/app_context.h"

ParameterController::ParameterController(AppContext &context) : m_ctx(context)
{
}

void ParameterController::btnSetClick(QObject *)
{
}

void ParameterController::btnGetClick(QObject *)
{
}

void ParameterController::btnPtdClick()
{
}

void ParameterController::btnPtdRClick()
{
}

void ParameterController::btnPtlClick()
{
}

void ParameterController::btnPtlRClick()
{
}

void ParameterController::btnLtxyClick(QObject *)
{
}

void ParameterController::btnGpTimerClick()
{
}

void ParameterController::Timer1Timer()
{
}

void ParameterController::btnUartListClearClick()
{
}

void ParameterController::mmUartListKeyPress(QChar)
{
}

void ParameterController::ComPort1RxChar(qint64)
{
}
