#pragma once

#include "params/catalogue.h"
#include "params/value_slots.h"

class Link;

// Set and Read of catalogue rows over the link and the value controls. Each is one logged
// transaction. A Read whose reply fails the integer conversion throws ConversionError, a
// Set whose text value holds a character a command may not carry throws CommandRefused
// before anything is sent; callers let either end the whole action.
class ParameterAccess
{
public:
    ParameterAccess(Link &link, ValueSlots &controls);

    // Sends the row's set (or action) command and returns the reply; nothing changes.
    QString set(const ParamRow &row);
    // Sends the row's read command and puts the reply into its controls; returns the reply.
    QString read(const ParamRow &row);

private:
    Link &m_link;
    ValueSlots &m_slots;
};
