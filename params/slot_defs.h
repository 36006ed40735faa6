#pragma once

#include "params/catalogue.h"

// A value control that parameter access reads or writes, with its kind and, for lists
// and radio groups, its number of items.
struct SlotDef {
    QString name;
    SlotKind kind = SlotKind::Text;
    int itemCount = 0;
};

// Every slot of the catalogue rows and of the table page's pin-selected edits, once each.
const QList<SlotDef> &allSlots();
