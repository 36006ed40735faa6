#pragma once

#include "params/encodings.h"
#include "params/value_slots.h"

#include <QHash>

// The value controls held in memory, for the command line and the tests: every slot of
// the catalogue's rows, at the window's start values ("0" in edits, item 0 selected, boxes
// clear). Slots it does not know read as empty and ignore writes.
class MemoryValueSlots : public ValueSlots
{
public:
    MemoryValueSlots();

    bool contains(const SlotRef &slot) const { return m_slots.contains(slot); }
    SlotKind kind(const SlotRef &slot) const { return m_slots.value(slot).kind; }

    QString text(const SlotRef &slot) const override;
    void setText(const SlotRef &slot, const QString &text) override;
    int index(const SlotRef &slot) const override;
    void setIndex(const SlotRef &slot, int index) override;
    int itemCount(const SlotRef &slot) const override;
    bool checked(const SlotRef &slot) const override;
    void setChecked(const SlotRef &slot, bool on) override;

private:
    struct Slot {
        SlotKind kind = SlotKind::Text;
        QString text;
        int index = -1;
        int itemCount = 0;
        bool checked = false;
    };

    QHash<SlotRef, Slot> m_slots;
};
