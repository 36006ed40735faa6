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
