#pragma once

#include "params/param_key.h"

#include <QString>

// The controls that hold the parameter rows' values, by row and place: a text, a selected
// item index or a check state. The window implements it over its widgets; the command line
// and the tests over plain memory.
class ValueSlots
{
public:
    virtual ~ValueSlots() = default;

    virtual QString text(const SlotRef &slot) const = 0;
    virtual void setText(const SlotRef &slot, const QString &text) = 0;

    // -1 when nothing is selected.
    virtual int index(const SlotRef &slot) const = 0;
    // An index without an item leaves nothing selected.
    virtual void setIndex(const SlotRef &slot, int index) = 0;
    virtual int itemCount(const SlotRef &slot) const = 0;

    virtual bool checked(const SlotRef &slot) const = 0;
    virtual void setChecked(const SlotRef &slot, bool on) = 0;
};
