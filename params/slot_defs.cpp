#include "params/slot_defs.h"

#include "params/pin_fields.h"

#include <QSet>

namespace
{

QList<SlotDef> buildSlots()
{
    QList<SlotDef> defs;
    QSet<QString> seen;
    for (const ParamRow &row : catalogue()) {
        for (const ParamValue &value : row.values) {
            for (const QString &name : value.slotNames) {
                if (!seen.contains(name)) {
                    seen.insert(name);
                    defs.append({name, slotKindOf(value.encoding), value.itemCount});
                }
            }
        }
    }
    defs.append({pinSelectorName(), SlotKind::Index, 4});
    defs.append({pinFieldEdit(PinField::PulseWidth), SlotKind::Text, 0});
    defs.append({pinFieldEdit(PinField::ReloadPosition), SlotKind::Text, 0});
    return defs;
}

} // namespace

const QList<SlotDef> &allSlots()
{
    static const QList<SlotDef> defs = buildSlots();
    return defs;
}
