#pragma once

#include "params/value_slots.h"

class NameRegistry;

// The value controls of the window, found by name: edits hold texts, drop-down lists and
// radio groups item indices, check boxes check states. Changing a radio group's item
// runs its selection handler, as a click would.
class WidgetValueSlots : public ValueSlots
{
public:
    explicit WidgetValueSlots(const NameRegistry &names);

    QString text(const QString &name) const override;
    void setText(const QString &name, const QString &text) override;
    int index(const QString &name) const override;
    void setIndex(const QString &name, int index) override;
    int itemCount(const QString &name) const override;
    bool checked(const QString &name) const override;
    void setChecked(const QString &name, bool on) override;

private:
    const NameRegistry &m_names;
};
