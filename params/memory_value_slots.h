#pragma once

#include "params/slot_defs.h"
#include "params/value_slots.h"

#include <QHash>

// The value controls held in memory, for the command line and the tests: every slot
// that parameter access knows, at the window's start values ("0" in edits, item 0
// selected, boxes clear). Names it does not know read as empty and ignore writes.
class MemoryValueSlots : public ValueSlots
{
public:
    MemoryValueSlots();

    bool contains(const QString &name) const { return m_slots.contains(name); }
    SlotKind kind(const QString &name) const { return m_slots.value(name).kind; }

    QString text(const QString &name) const override;
    void setText(const QString &name, const QString &text) override;
    int index(const QString &name) const override;
    void setIndex(const QString &name, int index) override;
    int itemCount(const QString &name) const override;
    bool checked(const QString &name) const override;
    void setChecked(const QString &name, bool on) override;

private:
    struct Slot {
        SlotKind kind = SlotKind::Text;
        QString text;
        int index = -1;
        int itemCount = 0;
        bool checked = false;
    };

    QHash<QString, Slot> m_slots;
};
