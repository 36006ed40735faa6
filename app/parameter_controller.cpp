#include "app/parameter_controller.h"

#include "app/app_context.h"
#include "app/control_map.h"
#include "app/controllers.h"
#include "app/handler_table.h"
#include "app/widgets/radio_group.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::StringLiterals;

ParameterController::ParameterController(AppContext &context)
    : m_ctx(context), m_values(context.names), m_access(context.link, m_values)
{
}

void ParameterController::btnSetClick(const Binding &binding)
{
    if (binding.row)
        m_access.set(*binding.row);
}

void ParameterController::btnGetClick(const Binding &binding)
{
    if (binding.row)
        m_access.read(*binding.row);
}

const ParamRow *ParameterController::selectedPinRow(const QString &mnemonic) const
{
    const auto *selector = m_ctx.names.get<RadioGroup>(u"rgPageTriggerTableSelect"_s);
    const int index = selector ? selector->itemIndex() : -1;
    return index >= 0 && index < 4 ? findRow({mnemonic, index + 1}) : nullptr;
}

void ParameterController::setSelectedPin(const QString &mnemonic, const QString &edit)
{
    const ParamRow *row = selectedPinRow(mnemonic);
    const auto *field = m_ctx.names.get<QLineEdit>(edit);
    if (!row || !field)
        return;
    m_values.setValue(*row, ParamValue::ofText(field->text()));
    m_access.set(*row);
}

void ParameterController::readSelectedPin(const QString &mnemonic, const QString &edit)
{
    const ParamRow *row = selectedPinRow(mnemonic);
    auto *field = m_ctx.names.get<QLineEdit>(edit);
    if (!row || !field)
        return;
    m_access.read(*row);
    field->setText(m_values.value(*row).text());
}

// The table page's own edits stand for the pulse width and reload position of the output
// its selector shows.
void ParameterController::btnPtdClick()
{
    setSelectedPin(u"ptd"_s, u"edtPtd"_s);
}

void ParameterController::btnPtdRClick()
{
    readSelectedPin(u"ptd"_s, u"edtPtd"_s);
}

void ParameterController::btnPtlClick()
{
    setSelectedPin(u"ptl"_s, u"edtPtl"_s);
}

void ParameterController::btnPtlRClick()
{
    readSelectedPin(u"ptl"_s, u"edtPtl"_s);
}

// The X select then the Y select of one LT output; a failed X conversion leaves Y unread.
void ParameterController::btnLtxyClick(const Binding &binding)
{
    for (const ParamRow *row : ControlMap::instance().combined(binding.number).rows) {
        if (binding.read)
            m_access.read(*row);
        else
            m_access.set(*row);
    }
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
            if (const ParamRow *position = findRow({u"gp"_s}))
                m_access.read(*position);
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
