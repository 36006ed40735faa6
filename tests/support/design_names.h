#pragma once

#include "params/catalogue.h"
#include "params/value_store.h"

#include <QList>
#include <QString>
#include <QStringList>

// The controls of one parameter row as the window's design names them.
struct DesignRow {
    const ParamRow *row = nullptr;
    QString setButton;
    QString readButton;
    // One name per value control of the row, in field order.
    QStringList controls;
};

// Every catalogue row with its design names, written out here from the design's naming
// rule (btn, then the mnemonic with a capital, then the output, R for Read; edt for a text,
// cb for a list or a box, rg for a radio group), independently of the window's control
// map, so that tests speak of controls as the design does and the map can be checked
// against the rule.
const QList<DesignRow> &designRows();

// How a value control shows its part of a row's value: a text, an item index or a check
// state.
enum class ControlKind { Text, Index, Check };

// A value control as the design names it: the row it shows, the field of the row's value
// and the part of that field it holds (the edit of a pair, the box of a mask's output).
struct NamedControl {
    const ParamRow *row = nullptr;
    int field = 0;
    int part = 0;
    ControlKind kind = ControlKind::Text;
    // The items of a list or radio group; 0 for other controls.
    int itemCount = 0;
};

// Every value control of every row, in catalogue order.
const QStringList &valueControlNames();
// The control of that name; one of no row when the name is unknown.
NamedControl controlNamed(const QString &name);

// The row whose Set (or Read, when read) button has this name; nullptr for another name.
const ParamRow *rowOfButton(const QString &button, bool *read = nullptr);

// What the named control would show of the row's value in the store: its text, its item
// index (-1: none) or its check state ("1" or "0").
QString showControl(const ValueStore &values, const QString &name);
// Puts a shown value into the named control's part of the row's value, as the control
// would take it: an index without an item chooses nothing.
void putControl(ValueStore &values, const QString &name, const QString &shown);
