/*
 * Keeps one record per slot in a hash that only the constructor fills, from the slot definitions;
 * setters change existing records and never add one. Getters fall back on a default record, so an
 * unknown slot reads as index -1 with 0 items.
 */
#include "params/memory_value_slots.h"

#include "params/slot_defs.h"

MemoryValueSlots::MemoryValueSlots()
{
    for (const SlotDef &def : allSlotDefs()) {
        Slot slot;
        slot.kind = def.kind;
        slot.itemCount = def.itemCount;
        if (def.kind == SlotKind::Text)
            slot.text = QStringLiteral("0");
        if (def.kind == SlotKind::Index)
            slot.index = def.itemCount > 0 ? 0 : -1;
        // insert replaces an earlier record of the same slot, so the last definition would win.
        m_slots.insert(def.slot, slot);
    }
}

QString MemoryValueSlots::text(const SlotRef &slot) const
{
    return m_slots.value(slot).text;
}

void MemoryValueSlots::setText(const SlotRef &slot, const QString &text)
{
    if (auto it = m_slots.find(slot); it != m_slots.end())
        it->text = text;
}

int MemoryValueSlots::index(const SlotRef &slot) const
{
    return m_slots.value(slot).index;
}

void MemoryValueSlots::setIndex(const SlotRef &slot, int index)
{
    // With 4 items, 0 to 3 are kept while 4 becomes -1; a slot without items always ends at -1.
    if (auto it = m_slots.find(slot); it != m_slots.end())
        it->index = index >= 0 && index < it->itemCount ? index : -1;
}

int MemoryValueSlots::itemCount(const SlotRef &slot) const
{
    return m_slots.value(slot).itemCount;
}

bool MemoryValueSlots::checked(const SlotRef &slot) const
{
    return m_slots.value(slot).checked;
}

void MemoryValueSlots::setChecked(const SlotRef &slot, bool on)
{
    if (auto it = m_slots.find(slot); it != m_slots.end())
        it->checked = on;
}
