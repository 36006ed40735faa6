#include "app/widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(0);
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::onButtonToggled);
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    if (m_index >= m_items.size())
        m_index = int(m_items.size()) - 1;
    rebuildButtons();
}

void RadioGroup::addItem(const QString &item)
{
    m_items.append(item);
    rebuildButtons();
}

void RadioGroup::setItemIndex(int index)
{
    index = qBound(-1, index, int(m_items.size()) - 1);
    if (index == m_index)
        return;
    m_index = index;
    showIndex();
    if (m_index >= 0)
        emit clicked();
}

void RadioGroup::rebuildButtons()
{
    m_updating = true;
    for (QRadioButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *button = new QRadioButton(m_items.at(i), this);
        m_group->addButton(button, i);
        layout()->addWidget(button);
        m_buttons.append(button);
    }
    m_updating = false;
    showIndex();
}

void RadioGroup::showIndex()
{
    m_updating = true;
    // An exclusive group refuses to leave every button off, which index -1 needs.
    m_group->setExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == m_index);
    m_group->setExclusive(true);
    m_updating = false;
}

void RadioGroup::onButtonToggled(int index, bool on)
{
    if (m_updating || !on || index == m_index)
        return;
    m_index = index;
    emit clicked();
}
