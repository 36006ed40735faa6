#include "params/parameter_access.h"

#include "link/link.h"
#include "params/row_commands.h"

ParameterAccess::ParameterAccess(Link &link, ValueSlots &controls) : m_link(link), m_slots(controls)
{
}

QString ParameterAccess::set(const ParamRow &row)
{
    return m_link.queryLogged(setCommand(row, m_slots));
}

QString ParameterAccess::read(const ParamRow &row)
{
    const QString reply = m_link.queryLogged(readCommand(row));
    decodeReply(row, reply, m_slots);
    return reply;
}

bool ParameterAccess::setClick(const QString &button)
{
    const ParamRow *row = rowForSetButton(button);
    if (row)
        set(*row);
    return row != nullptr;
}

bool ParameterAccess::getClick(const QString &button)
{
    const ParamRow *row = rowForReadButton(button);
    if (row)
        read(*row);
    return row != nullptr;
}

int ParameterAccess::selectedPin() const
{
    const int index = m_slots.index(pinSelectorName());
    return index >= 0 && index < 4 ? index + 1 : 0;
}

void ParameterAccess::setSelectedPin(PinField field)
{
    const int pin = selectedPin();
    if (pin == 0)
        return;
    m_slots.setText(pinFieldRowEdit(field, pin), m_slots.text(pinFieldEdit(field)));
    setClick(pinFieldSetButton(field, pin));
}

void ParameterAccess::readSelectedPin(PinField field)
{
    const int pin = selectedPin();
    if (pin == 0)
        return;
    getClick(pinFieldReadButton(field, pin));
    m_slots.setText(pinFieldEdit(field), m_slots.text(pinFieldRowEdit(field, pin)));
}

bool ParameterAccess::ltxyClick(const QString &button)
{
    static const QString prefix = QStringLiteral("btnLtxy");
    if (!button.startsWith(prefix))
        return false;
    const QString rest = button.mid(prefix.size());
    const bool isRead = rest.endsWith(QLatin1Char('R'));
    const QString digit = isRead ? rest.chopped(1) : rest;
    if (digit.size() != 1 || digit.at(0) < QLatin1Char('1') || digit.at(0) > QLatin1Char('4'))
        return false;
    // Two transactions, ltx first; a failed ltx conversion leaves lty unread.
    if (isRead) {
        getClick(QStringLiteral("btnLtx") + digit + QLatin1Char('R'));
        getClick(QStringLiteral("btnLty") + digit + QLatin1Char('R'));
    } else {
        setClick(QStringLiteral("btnLtx") + digit);
        setClick(QStringLiteral("btnLty") + digit);
    }
    return true;
}
