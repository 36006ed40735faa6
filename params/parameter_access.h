#pragma once

#include "params/catalogue.h"
#include "params/pin_fields.h"
#include "params/value_slots.h"

class Link;

// Set and Read of catalogue rows over the link and the window's value controls. Each is
// one logged transaction. A Read whose reply fails the integer conversion throws
// ConversionError, a Set whose text value could add to the line throws ValueRefused before
// anything is sent; callers let either end the whole action.
class ParameterAccess
{
public:
    ParameterAccess(Link &link, ValueSlots &controls);

    // Sends the row's set (or action) command and returns the reply; nothing changes.
    QString set(const ParamRow &row);
    // Sends the row's read command and puts the reply into its controls; returns the reply.
    QString read(const ParamRow &row);

    // Set or Read of the row a button belongs to; false when the button has no row.
    bool setClick(const QString &button);
    bool getClick(const QString &button);

    // Set or Read of the row of the pin selected on the table page, through the page's
    // own edit. Nothing happens while no pin is selected.
    void setSelectedPin(PinField field);
    void readSelectedPin(PinField field);

    // btnLtxy1..4 set, btnLtxy1R..4R read, the pair ltx then lty of one LT output.
    // False when the button is not one of them.
    bool ltxyClick(const QString &button);

private:
    int selectedPin() const;

    Link &m_link;
    ValueSlots &m_slots;
};
