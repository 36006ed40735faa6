/*
 * Draws an editor's trigger table as a vertical strip and works the picture out only when it is
 * needed. An edit just marks the stored picture stale and schedules a repaint. The next call of
 * picture(), from painting or from a caller outside, reads the editor and clears the mark. Showing
 * and hiding take a separate path, through an event filter on the editor.
 */
#include "app/widgets/table_picture_strip.h"

#include "ptable/table_text.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>

// The editor must not be null and must outlive the strip's use, since picture() reads it without a
// check.
TablePictureStrip::TablePictureStrip(QPlainTextEdit *editor, QWidget *parent)
    : QWidget(parent), m_editor(editor)
{
    connect(editor, &QPlainTextEdit::textChanged, this, &TablePictureStrip::follow);
    editor->installEventFilter(this);
    follow();
}

void TablePictureStrip::follow()
{
    m_stale = true;
    update();
}

const TablePicture &TablePictureStrip::picture() const
{
    if (m_stale) {
        // The lines as a table write takes them from the editor.
        m_picture = tablePicture(tableLines(m_editor->toPlainText()));
        m_stale = false;
    }
    return m_picture;
}

bool TablePictureStrip::eventFilter(QObject *watched, QEvent *event)
{
    // These two events arrive even while the page around the editor is hidden. isHidden() tells
    // the editor's own state, where isVisible() would also be false on a hidden page.
    if (watched == m_editor &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        setVisible(!m_editor->isHidden());
    return QWidget::eventFilter(watched, event);
}

void TablePictureStrip::paintEvent(QPaintEvent *)
{
    const TablePicture &shown = picture();
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor red(Qt::red);

    // The axis runs between the two end labels; the count of other lines sits below.
    const int axisX = 12;
    const int top = textHeight + 2;
    const int countRoom = shown.notPositions > 0 ? textHeight + 2 : 0;
    const int bottom = height() - textHeight - 2 - countRoom;
    // With a text height of 15 and a count to show, top is 17 and bottom is height - 34, so a
    // strip of 51 pixels or less stays blank.
    if (bottom <= top)
        return;

    if (shown.ticks.empty() && shown.notPositions == 0)
        return;
    painter.setPen(ink);
    painter.drawLine(axisX, top, axisX, bottom);
    const int labelWidth = width() - 2;
    painter.drawText(QRect(1, 0, labelWidth, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shown.highLabel, Qt::ElideRight, labelWidth));
    painter.drawText(QRect(1, bottom + 2, labelWidth, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shown.lowLabel, Qt::ElideRight, labelWidth));

    // Plain ticks first, so that a marked one at the same height is not painted over.
    for (const bool marked : {false, true}) {
        painter.setPen(QPen(marked ? red : ink, marked ? 2 : 1));
        for (const TablePictureTick &tick : shown.ticks) {
            if (tick.marked() != marked)
                continue;
            // Zero lands on bottom and 1 on top, and adding 0.5 rounds before the cut to int. With
            // top 17 and bottom 117, a tick at 0.25 gives 25 and is drawn at y 92.
            const int y = bottom - int(tick.at * (bottom - top) + 0.5);
            painter.drawLine(axisX - 6, y, axisX + (marked ? 14 : 6), y);
        }
    }
    if (shown.notPositions > 0) {
        painter.setPen(red);
        painter.drawText(QRect(1, height() - textHeight, labelWidth, textHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(QStringLiteral(u"×%1").arg(shown.notPositions),
                                            Qt::ElideRight, labelWidth));
    }
}
