/*
 * Keeps a column of radio buttons in step with an item list and a chosen index. The index is the
 * state and the buttons only mirror it, whether it changes by code or by a click. While the
 * buttons are rebuilt or set, a flag mutes their toggle signals, so a change of item raises
 * clicked once.
 */
#include "app/widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::onButtonToggled);
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    // A shorter list pulls the index back to its last item, 4 becoming 2 with 3 items and -1 with
    // none, without raising clicked.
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
    // Clamped, with -1 for no choice; an empty list allows only -1.
    index = qBound(-1, index, int(m_items.size()) - 1);
    if (index == m_index)
        return;
    // Stored first, because showIndex reads it and handlers of clicked must find the new index.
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
        // A child added to a parent already on screen stays hidden until shown.
        button->show();
        m_buttons.append(button);
    }
    m_updating = false;
    placeButtons();
    showIndex();
}

// The choices share the space under the caption in equal rows, however tall their font,
// so a small group keeps all of them inside it.
void RadioGroup::placeButtons()
{
    if (m_buttons.isEmpty())
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const QRect area = frame.adjusted(6, 1, -2, -1);
    const int rows = int(m_buttons.size());
    for (int i = 0; i < rows; ++i) {
        // Multiplying before dividing spreads the remainder without gaps: 50 px in 3 rows gives
        // edges at 0, 16, 33 and 50.
        const int top = area.top() + area.height() * i / rows;
        const int bottom = area.top() + area.height() * (i + 1) / rows;
        QRadioButton *button = m_buttons.at(i);
        button->setGeometry(area.left(), top, area.width(), bottom - top);
        // Wraps the original item, not the button's text, so an earlier break goes away once the
        // row is wide enough.
        button->setText(wrappedItem(button, m_items.value(i)));
    }
}

// A choice wider than its row breaks at the last blank that lets its first line fit.
QString RadioGroup::wrappedItem(QRadioButton *button, const QString &item) const
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int width =
        style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    const QFontMetrics metrics(button->font());
    if (metrics.horizontalAdvance(item) <= width)
        return item;
    // Stopping at 0 avoids an empty first line and keeps blank - 1 from becoming -1, which would
    // search from the end again.
    for (qsizetype blank = item.lastIndexOf(u' '); blank > 0;
         blank = item.lastIndexOf(u' ', blank - 1)) {
        if (metrics.horizontalAdvance(item.left(blank)) <= width)
            return item.left(blank) + u'\n' + item.mid(blank + 1);
    }
    return item;
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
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
    // Choosing another button toggles two, the old one off and the new one on; only the latter
    // counts.
    if (m_updating || !on || index == m_index)
        return;
    m_index = index;
    emit clicked();
}
