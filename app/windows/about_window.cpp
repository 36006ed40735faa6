/*
 * Builds a fixed-size dialog with a painted emblem above a read-only text. The emblem is redrawn
 * from vectors at each paint, while the window icon is a separate, simpler drawing made once as a
 * pixmap. The text comes ready from aboutText(), and the constructor then tightens its line
 * spacing, which has to follow the filling of the memo.
 */
#include "app/windows/about_window.h"

#include "app/composition/fonts.h"
#include "app/windows/about_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace
{

// An encoder disc with a trigger pulse train: what the utility is about, drawn as vectors
// so it stays sharp at any scale.
void paintEmblem(QPainter &p, const QRectF &area)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x1d, 0x3f, 0x6e));
    sky.setColorAt(1, QColor(0x2f, 0x6d, 0xb5));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(area, 12, 12);

    // All offsets are fixed distances from the area's left edge and centre, so the drawing does
    // not scale with the area. It needs about 460 pixels of width, where the title's box ends (150
    // + 310).
    const QPointF centre(area.left() + 74, area.center().y());
    p.setBrush(QColor(0xe8, 0xee, 0xf6));
    p.drawEllipse(centre, 54, 54);
    p.setBrush(QColor(0x1d, 0x3f, 0x6e));
    // 24 marks at 15 degrees make the full circle. Each reaches from radius 40 to 52, just inside
    // the disc's 54. save() and restore() keep one turn from adding to the next.
    for (int i = 0; i < 24; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 15.0);
        p.drawRect(QRectF(40, -3, 12, 6));
        p.restore();
    }
    p.drawEllipse(centre, 12, 12);

    QPainterPath pulses;
    const qreal base = area.center().y() + 26;
    qreal x = area.left() + 150;
    pulses.moveTo(x, base);
    // Each round draws a low stretch, a rising edge, a high of 12 and a falling edge, then moves
    // on by 32. The first pulse is high from 160 to 172 and the next from 192 to 204, measured
    // from the area's left.
    for (int i = 0; i < 8; ++i) {
        pulses.lineTo(x + 10, base);
        pulses.lineTo(x + 10, base - 22);
        pulses.lineTo(x + 22, base - 22);
        pulses.lineTo(x + 22, base);
        x += 32;
    }
    p.setPen(QPen(QColor(0xff, 0xc8, 0x3d), 3));
    // The path is open, and a brush left set would fill the shape between its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(pulses);

    p.setPen(Qt::white);
    QFont title = fonts::calibriFont(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(area.left() + 150, area.top() + 14, 310, 56),
               Qt::AlignLeft | Qt::AlignVCenter, u"VARO Setting"_s);
}

class Emblem : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintEmblem(painter, rect());
    }
};

QIcon emblemIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1d, 0x3f, 0x6e));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setBrush(QColor(0xff, 0xc8, 0x3d));
    painter.drawEllipse(QRectF(24, 24, 16, 16));
    return QIcon(pixmap);
}

} // namespace

TfrmAboutKor::TfrmAboutKor(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmAboutKor"_s);
    setWindowTitle(u"About"_s);
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(emblemIcon());
    setFont(fonts::sansFont(13));
    setFixedSize(520, 381);

    auto *image = new Emblem(this);
    image->setObjectName(u"Image1"_s);
    image->setGeometry(15, 20, 470, 148);

    auto *memo = new QTextEdit(this);
    memo->setObjectName(u"Memo1"_s);
    memo->setGeometry(55, 184, 390, 145);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFont(fonts::calibriFont(23));
    // The tab in each contact line jumps to this stop, so the values form one column as long as
    // the labels are narrower than 110 pixels.
    memo->setTabStopDistance(110);
    memo->document()->setDocumentMargin(2);
    QPalette palette = memo->palette();
    // The text area is painted with Base, and the button colour makes it blend into the dialog.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memo->setPalette(palette);
    memo->setPlainText(aboutText(configuredContacts()));
    // Lines follow each other at the font's height, without the extra leading that the
    // stand-in face asks for, as in a classic edit control; so the five lines fit the memo.
    QTextBlockFormat lines;
    lines.setLineHeight(memo->fontMetrics().height(), QTextBlockFormat::FixedHeight);
    QTextCursor all(memo->document());
    // The format is merged into the blocks that exist now, so the text must already be in place.
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(lines);
}
