#pragma once

#include "params/catalogue.h"

// A value control of a catalogue row, with its kind and, for lists and radio groups, its
// number of items.
struct SlotDef {
    SlotRef slot;
    SlotKind kind = SlotKind::Text;
    int itemCount = 0;
};

// Every value control of the catalogue rows, once each, in catalogue order.
const QList<SlotDef> &allSlotDefs();
