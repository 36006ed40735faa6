/*
 * Gives each slot's control a uniform read and write path: a call gets the control's name from the
 * control map, looks it up in the registry as the widget type it needs, and passes the value
 * through. Where the lookup yields null, a read returns an empty text, -1, 0 or false and a write
 * does nothing. Nothing is cached here, so each call reads the controls as they stand.
 */
#include "app/widget_value_slots.h"

#include "app/control_map.h"
#include "app/name_registry.h"
#include "app/widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

WidgetValueSlots::WidgetValueSlots(const NameRegistry &names) : m_names(names) {}

template <class T> T *WidgetValueSlots::widget(const SlotRef &slot) const
{
    return m_names.get<T>(ControlMap::instance().slotControl(slot));
}

QString WidgetValueSlots::text(const SlotRef &slot) const
{
    const auto *edit = widget<QLineEdit>(slot);
    return edit ? edit->text() : QString();
}

void WidgetValueSlots::setText(const SlotRef &slot, const QString &text)
{
    if (auto *edit = widget<QLineEdit>(slot))
        edit->setText(text);
}

int WidgetValueSlots::index(const SlotRef &slot) const
{
    if (const auto *combo = widget<QComboBox>(slot))
        return combo->currentIndex();
    if (const auto *group = widget<RadioGroup>(slot))
        return group->itemIndex();
    return -1;
}

void WidgetValueSlots::setIndex(const SlotRef &slot, int index)
{
    if (auto *combo = widget<QComboBox>(slot)) {
        // An index outside the list clears the selection: with 3 items, 3 becomes -1, whereas a
        // radio group would clamp it to 2.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        return;
    }
    if (auto *group = widget<RadioGroup>(slot))
        group->setItemIndex(index);
}

int WidgetValueSlots::itemCount(const SlotRef &slot) const
{
    if (const auto *combo = widget<QComboBox>(slot))
        return combo->count();
    if (const auto *group = widget<RadioGroup>(slot))
        return int(group->items().size());
    return 0;
}

bool WidgetValueSlots::checked(const SlotRef &slot) const
{
    const auto *box = widget<QCheckBox>(slot);
    return box && box->isChecked();
}

void WidgetValueSlots::setChecked(const SlotRef &slot, bool on)
{
    if (auto *box = widget<QCheckBox>(slot))
        box->setChecked(on);
}
