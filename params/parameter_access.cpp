#include "params/parameter_access.h"

#include "link/link.h"
#include "params/row_commands.h"

ParameterAccess::ParameterAccess(Link &link, ValueStore &values) : m_link(link), m_values(values) {}

QString ParameterAccess::set(const ParamRow &row)
{
    return m_link.queryLogged(setCommand(row, m_values.value(row)));
}

QString ParameterAccess::read(const ParamRow &row)
{
    const QString reply = m_link.queryLogged(readCommand(row));
    // Rows with more than one field (the table-address select) are never read.
    if (row.fields.size() == 1)
        m_values.setValue(row, decode(row, reply));
    return reply;
}
