#include "app/widgets/combo_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent) {}

void ComboBox::setShowsEnd(bool on)
{
    m_showsEnd = on;
    update();
}

// The width the style gives the text of the closed box.
int ComboBox::textRoom() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
        .width();
}

bool ComboBox::textIsCut() const
{
    return fontMetrics().horizontalAdvance(currentText()) > textRoom();
}

QString ComboBox::shownText() const
{
    if (!m_showsEnd || isEditable())
        return currentText();
    return fontMetrics().elidedText(currentText(), Qt::ElideLeft, textRoom());
}

void ComboBox::showPopup()
{
    emit popupAboutToOpen();
    // The rows of the open list draw their texts with the list's own margins, which the
    // view's hint for its column includes.
    QAbstractItemView *list = view();
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (count() > maxVisibleItems())
        width += list->verticalScrollBar()->sizeHint().width();
    list->setMinimumWidth(width);
    QComboBox::showPopup();
}

bool ComboBox::event(QEvent *event)
{
    // Asked when the tooltip is about to show, so that it follows every change of the
    // text, language rebuilds included, without a signal to keep it up to date.
    if (event->type() == QEvent::ToolTip)
        setToolTip(textIsCut() ? currentText() : QString());
    return QComboBox::event(event);
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    if (!m_showsEnd || isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
