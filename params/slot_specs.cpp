/*
 * Collects the named slots of the catalogue's values, followed by the pin selector and the two pin
 * edits, into one list that is built on the first call and then reused.
 */
#include "params/slot_specs.h"

#include "params/pin_fields.h"

#include <QSet>

namespace
{

QList<SlotSpec> buildSlots()
{
    QList<SlotSpec> specs;
    QSet<QString> seen;
    for (const ParamRow &row : catalogue()) {
        for (const ParamValue &value : row.values) {
            for (const QString &name : value.slotNames) {
                // A name that several values share keeps the kind and item count of its first
                // occurrence.
                if (!seen.contains(name)) {
                    seen.insert(name);
                    specs.append({name, slotKindOf(value.encoding), value.itemCount});
                }
            }
        }
    }
    specs.append({pinSelectorName(), SlotKind::Index, 4});
    specs.append({pinFieldEdit(PinField::PulseWidth), SlotKind::Text, 0});
    specs.append({pinFieldEdit(PinField::ReloadPosition), SlotKind::Text, 0});
    return specs;
}

} // namespace

const QList<SlotSpec> &allSlots()
{
    static const QList<SlotSpec> specs = buildSlots();
    return specs;
}
