#include "app/widgets/status_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

// One panel: keeps its whole text and shows as much of it as the panel's visible part
// holds. The last panel of the design reaches past the bar's end, so the bar's edge counts.
class StatusPanel : public QLabel
{
public:
    using QLabel::QLabel;

    const QString &wholeText() const { return m_whole; }
    void setWholeText(const QString &text)
    {
        m_whole = text;
        fit();
    }

    void fit()
    {
        const int room = visibleTextWidth();
        const QString shown =
            fontMetrics().horizontalAdvance(m_whole) <= room
                ? m_whole
                : fontMetrics().elidedText(m_whole, Qt::ElideRight, qMax(0, room));
        setText(shown);
        setToolTip(shown == m_whole ? QString() : m_whole);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QLabel::moveEvent(event);
        fit();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    // The width the text has inside the frame, after the label's indent (half an x beside
    // a frame unless set), up to the bar's right edge.
    int visibleTextWidth() const
    {
        QRect room = contentsRect();
        if (const QWidget *bar = parentWidget())
            room &= QRect(mapFrom(bar, QPoint()), bar->size());
        const int indentWidth = indent() >= 0      ? indent()
                                : frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2
                                                   : 0;
        return room.width() - indentWidth;
    }

    QString m_whole;
};

StatusBar::StatusBar(const QList<int> &panelWidths, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int width : panelWidths) {
        auto *panel = new StatusPanel(this);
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
    StatusPanel *panel = m_panels.value(index);
    return panel ? panel->wholeText() : QString();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (StatusPanel *panel = m_panels.value(index))
        panel->setWholeText(text);
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (StatusPanel *panel : m_panels)
        panel->fit();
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
