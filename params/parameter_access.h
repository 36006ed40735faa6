#pragma once

#include "params/catalogue.h"
#include "params/value_store.h"

class Link;

// Set and Read of catalogue rows over the link, with the values where the store keeps
// them. Each is one logged transaction. A Read whose reply fails the integer conversion
// throws ConversionError and leaves the store as it was; a Set whose text value holds a
// character a command may not carry throws CommandRefused before anything is sent; callers
// let either end the whole action.
class ParameterAccess
{
public:
    ParameterAccess(Link &link, ValueStore &values);

    // Sends the row's set (or action) command with the row's value in the store and
    // returns the reply; nothing changes.
    QString set(const ParamRow &row);
    // Sends the row's read command and puts the value of the reply into the store;
    // returns the reply.
    QString read(const ParamRow &row);

private:
    Link &m_link;
    ValueStore &m_values;
};
