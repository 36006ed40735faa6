#include "app/widget_value_slots.h"

#include "app/name_registry.h"
#include "app/widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

WidgetValueSlots::WidgetValueSlots(const NameRegistry &names) : m_names(names) {}

QString WidgetValueSlots::text(const QString &name) const
{
    const auto *edit = m_names.get<QLineEdit>(name);
    return edit ? edit->text() : QString();
}

void WidgetValueSlots::setText(const QString &name, const QString &text)
{
    if (auto *edit = m_names.get<QLineEdit>(name))
        edit->setText(text);
}

int WidgetValueSlots::index(const QString &name) const
{
    if (const auto *combo = m_names.get<QComboBox>(name))
        return combo->currentIndex();
    if (const auto *group = m_names.get<RadioGroup>(name))
        return group->itemIndex();
    return -1;
}

void WidgetValueSlots::setIndex(const QString &name, int index)
{
    if (auto *combo = m_names.get<QComboBox>(name)) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        return;
    }
    if (auto *group = m_names.get<RadioGroup>(name))
        group->setItemIndex(index);
}

int WidgetValueSlots::itemCount(const QString &name) const
{
    if (const auto *combo = m_names.get<QComboBox>(name))
        return combo->count();
    if (const auto *group = m_names.get<RadioGroup>(name))
        return int(group->items().size());
    return 0;
}

bool WidgetValueSlots::checked(const QString &name) const
{
    const auto *box = m_names.get<QCheckBox>(name);
    return box && box->isChecked();
}

void WidgetValueSlots::setChecked(const QString &name, bool on)
{
    if (auto *box = m_names.get<QCheckBox>(name))
        box->setChecked(on);
}
