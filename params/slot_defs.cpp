/*
 * Flattens the catalogue's rows, their values and the slots of each value into one list, built on
 * the first call and returned by reference afterwards.
 */
#include "params/slot_defs.h"

namespace
{

QList<SlotDef> buildSlots()
{
    QList<SlotDef> defs;
    for (const ParamRow &row : catalogue()) {
        for (const ParamValue &value : row.values) {
            for (const SlotRef &slot : value.slotRefs)
                defs.append({slot, slotKindOf(value.encoding), value.itemCount});
        }
    }
    return defs;
}

} // namespace

const QList<SlotDef> &allSlotDefs()
{
    static const QList<SlotDef> defs = buildSlots();
    return defs;
}
