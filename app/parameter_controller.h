#pragma once

#include <QChar>
#include <QtGlobal>

struct AppContext;
class QObject;

// Set and Read of the parameter rows, the traffic log pane, receive events and the periodic timer.
class ParameterController
{
public:
    explicit ParameterController(AppContext &context);

    void btnSetClick(QObject *sender);
    void btnGetClick(QObject *sender);
    void btnPtdClick();
    void btnPtdRClick();
    void btnPtlClick();
    void btnPtlRClick();
    void btnLtxyClick(QObject *sender);
    void btnGpTimerClick();
    void Timer1Timer();
    void btnUartListClearClick();
    void mmUartListKeyPress(QChar key);
    void ComPort1RxChar(qint64 count);

private:
    AppContext &m_ctx;
};
