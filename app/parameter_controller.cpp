#include "app/parameter_controller.h"

#include "app/app_context.h"
#include "app/controllers.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

ParameterController::ParameterController(AppContext &context)
    : m_ctx(context), m_controls(context.names), m_access(context.link, m_controls)
{
}

void ParameterController::btnSetClick(QObject *sender)
{
    if (sender)
        m_access.setClick(sender->objectName());
}

void ParameterController::btnGetClick(QObject *sender)
{
    if (sender)
        m_access.getClick(sender->objectName());
}

void ParameterController::btnPtdClick()
{
    m_access.setSelectedPin(PinField::PulseWidth);
}

void ParameterController::btnPtdRClick()
{
    m_access.readSelectedPin(PinField::PulseWidth);
}

void ParameterController::btnPtlClick()
{
    m_access.setSelectedPin(PinField::ReloadPosition);
}

void ParameterController::btnPtlRClick()
{
    m_access.readSelectedPin(PinField::ReloadPosition);
}

void ParameterController::btnLtxyClick(QObject *sender)
{
    if (sender)
        m_access.ltxyClick(sender->objectName());
}

void ParameterController::btnGpTimerClick()
{
    m_ctx.state.pollPosition = !m_ctx.state.pollPosition;
    if (auto *button = m_ctx.names.get<QAbstractButton>(u"btnGpTimer"_s))
        button->setChecked(m_ctx.state.pollPosition);
}

void ParameterController::Timer1Timer()
{
    WindowState &state = m_ctx.state;
    // Between the steps of a long action its transactions own the link.
    if (state.longActionRunning)
        return;
    if (++state.timerTick > kPollDivider) {
        state.timerTick = 1;
        if (state.pollPosition)
            m_access.getClick(u"btnGpTimer"_s);
    }
    if (m_ctx.controllers)
        m_ctx.controllers->get<DiagnosticsController>().selfTestStep();
}

void ParameterController::btnUartListClearClick()
{
    m_ctx.log.clear();
}

void ParameterController::mmUartListKeyPress(QChar key)
{
    if (!m_ctx.link.connected())
        return;
    QString &typed = m_ctx.state.typedLine;
    if (key == u'\r') {
        // Sent as typed: no buffer clearing, no bus ID, no wait for an answer.
        m_ctx.link.sendCommand(typed);
        typed.clear();
        return;
    }
    typed.append(key);
}

void ParameterController::ComPort1RxChar(qint64 count)
{
    // A long action repaints between the lines of a table listing; those lines are its own.
    if (m_ctx.state.longActionRunning)
        return;
    m_ctx.link.logReceived(count, m_ctx.state.rxLine);
}
