#pragma once

#include "params/catalogue.h"
#include "params/memory_value_slots.h"

#include <QList>
#include <QString>
#include <QStringList>

// The controls of one parameter row as the window's design names them.
struct DesignRow {
    const ParamRow *row = nullptr;
    QString setButton;
    QString readButton;
    // One name per slot of the row's values.
    QStringList controls;
};

// Every catalogue row with its design names, written out here from the design's naming
// rule (btn, then the mnemonic with a capital, then the output, R for Read; edt for a text,
// cb for a list or a box, rg for a radio group), independently of the window's control
// map, so that tests speak of controls as the design does and the map can be checked
// against the rule.
const QList<DesignRow> &designRows();

// The slot a design name stands for; a slot of no row when the name is unknown.
SlotRef slotNamed(const QString &name);
QString nameOfSlot(const SlotRef &slot);

// The row whose Set (or Read, when read) button has this name; nullptr for another name.
const ParamRow *rowOfButton(const QString &button, bool *read = nullptr);

// What the named control shows: its text, its item index (-1: none) or its check state
// ("1" or "0").
QString showSlot(const MemoryValueSlots &controls, const QString &name);
// Puts a shown value into the named control.
void putSlot(MemoryValueSlots &controls, const QString &name, const QString &value);
