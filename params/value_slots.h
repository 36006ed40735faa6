#pragma once

#include <QString>

// The value controls of the parameter rows as named slots: a text, a selected item
// index or a check state. The window implements it over its widgets; the command line
// and the tests over plain memory.
class ValueSlots
{
public:
    virtual ~ValueSlots() = default;

    virtual QString text(const QString &name) const = 0;
    virtual void setText(const QString &name, const QString &text) = 0;

    // -1 when nothing is selected.
    virtual int index(const QString &name) const = 0;
    // An index without an item leaves nothing selected.
    virtual void setIndex(const QString &name, int index) = 0;
    virtual int itemCount(const QString &name) const = 0;

    virtual bool checked(const QString &name) const = 0;
    virtual void setChecked(const QString &name, bool on) = 0;
};
