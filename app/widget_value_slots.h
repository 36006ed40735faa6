#pragma once

#include "params/value_slots.h"

class NameRegistry;

// The value controls of the window, found through the control map: edits hold texts,
// drop-down lists and radio groups item indices, check boxes check states. Changing a
// radio group's item runs its selection handler, as a click would.
class WidgetValueSlots : public ValueSlots
{
public:
    explicit WidgetValueSlots(const NameRegistry &names);

    QString text(const SlotRef &slot) const override;
    void setText(const SlotRef &slot, const QString &text) override;
    int index(const SlotRef &slot) const override;
    void setIndex(const SlotRef &slot, int index) override;
    int itemCount(const SlotRef &slot) const override;
    bool checked(const SlotRef &slot) const override;
    void setChecked(const SlotRef &slot, bool on) override;

private:
    template <class T> T *widget(const SlotRef &slot) const;

    const NameRegistry &m_names;
};
