#include "app/widgets/status_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

StatusBar::StatusBar(const QList<int> &panelWidths, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int width : panelWidths) {
        auto *panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedWidth(width);
        panel->installEventFilter(this);
        layout->addWidget(panel);
        m_panels.append(panel);
    }
    layout->addStretch();
}

QString StatusBar::panelText(int index) const
{
    QLabel *panel = m_panels.value(index);
    return panel ? panel->text() : QString();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
