#pragma once

#include "app/widget_values.h"
#include "params/parameter_access.h"

#include <QChar>
#include <QtGlobal>

struct AppContext;
struct Binding;

// Set and Read of the parameter rows, the traffic log pane, receive events and the periodic timer.
// A Read whose reply is not an integer throws ConversionError; it is left to end the
// whole action and to be shown by the window's handler runner.
class ParameterController
{
public:
    // Every fifth tick of the 10 ms timer reads the position while polling is on.
    static constexpr int kPollDivider = 5;

    explicit ParameterController(AppContext &context);

    void btnSetClick(const Binding &binding);
    void btnGetClick(const Binding &binding);
    void btnPtdClick();
    void btnPtdRClick();
    void btnPtlClick();
    void btnPtlRClick();
    void btnLtxyClick(const Binding &binding);
    void btnGpTimerClick();
    void Timer1Timer();
    void btnUartListClearClick();
    void mmUartListKeyPress(QChar key);
    void ComPort1RxChar(qint64 count);

    ParameterAccess &access() { return m_access; }

private:
    // The row of the PT output chosen in the table page's output selector, from the family
    // whose value the page's own edit stands for; nullptr while no output is chosen.
    const ParamRow *selectedPinRow(const QString &mnemonic) const;
    void setSelectedPin(const QString &mnemonic, const QString &edit);
    void readSelectedPin(const QString &mnemonic, const QString &edit);

    AppContext &m_ctx;
    WidgetValues m_values;
    ParameterAccess m_access;
};
