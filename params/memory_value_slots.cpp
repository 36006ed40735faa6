#include "params/memory_value_slots.h"

MemoryValueSlots::MemoryValueSlots()
{
    for (const SlotDef &def : allSlots()) {
        Slot slot;
        slot.kind = def.kind;
        slot.itemCount = def.itemCount;
        if (def.kind == SlotKind::Text)
            slot.text = QStringLiteral("0");
        if (def.kind == SlotKind::Index)
            slot.index = def.itemCount > 0 ? 0 : -1;
        m_slots.insert(def.name, slot);
    }
}

QString MemoryValueSlots::text(const QString &name) const
{
    return m_slots.value(name).text;
}

void MemoryValueSlots::setText(const QString &name, const QString &text)
{
    if (auto it = m_slots.find(name); it != m_slots.end())
        it->text = text;
}

int MemoryValueSlots::index(const QString &name) const
{
    return m_slots.value(name).index;
}

void MemoryValueSlots::setIndex(const QString &name, int index)
{
    if (auto it = m_slots.find(name); it != m_slots.end())
        it->index = index >= 0 && index < it->itemCount ? index : -1;
}

int MemoryValueSlots::itemCount(const QString &name) const
{
    return m_slots.value(name).itemCount;
}

bool MemoryValueSlots::checked(const QString &name) const
{
    return m_slots.value(name).checked;
}

void MemoryValueSlots::setChecked(const QString &name, bool on)
{
    if (auto it = m_slots.find(name); it != m_slots.end())
        it->checked = on;
}
