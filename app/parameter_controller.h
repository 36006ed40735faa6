#pragma once

#include "app/widget_value_slots.h"
#include "params/parameter_access.h"

#include <QChar>
#include <QtGlobal>

struct AppContext;
class QObject;

// Set and Read of the parameter rows, the traffic log pane, receive events and the periodic timer.
// A Read whose reply is not an integer throws ConversionError; it is left to end the
// whole action and to be shown by the window's handler runner.
class ParameterController
{
public:
    // Every fifth tick of the 10 ms timer reads the position while polling is on.
    static constexpr int kPollDivider = 5;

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

    ParameterAccess &access() { return m_access; }

private:
    AppContext &m_ctx;
    WidgetValueSlots m_controls;
    ParameterAccess m_access;
};
