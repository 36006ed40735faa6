#include "app/widgets/group_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace
{

// The caption starts this far right of the frame's left edge, as in the design.
constexpr int kCaptionIndent = 8;
// Blank space on either side of the caption, where the frame line stops.
constexpr int kCaptionPadding = 2;

class GroupFrameStyle : public QProxyStyle
{
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override
    {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !group ||
            (subControl != SC_GroupBoxFrame && subControl != SC_GroupBoxLabel))
            return QProxyStyle::subControlRect(control, option, subControl, widget);
        const QFontMetrics &metrics = group->fontMetrics;
        const bool titled = !group->text.isEmpty();
        if (subControl == SC_GroupBoxFrame) {
            // The line runs through the middle of the caption's line.
            const int top = titled ? metrics.height() / 2 : 0;
            return group->rect.adjusted(0, top, 0, 0);
        }
        if (!titled)
            return {};
        return QRect(group->rect.left() + kCaptionIndent, group->rect.top(),
                     metrics.horizontalAdvance(group->text), metrics.height());
    }

    // An etched line, a shadow and a light one, broken where the caption stands.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !group) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        const QRect outer =
            subControlRect(control, option, SC_GroupBoxFrame, widget).adjusted(0, 0, -1, -1);
        painter->save();
        QRegion frameArea(group->rect);
        if (!caption.isNull())
            frameArea -= caption.adjusted(-kCaptionPadding, 0, kCaptionPadding, 0);
        painter->setClipRegion(frameArea);
        painter->setPen(group->palette.color(QPalette::Mid));
        painter->drawRect(outer.adjusted(0, 0, -1, -1));
        painter->setPen(group->palette.color(QPalette::Light));
        painter->drawRect(outer.adjusted(1, 1, 0, 0));
        painter->restore();
        if (!caption.isNull())
            drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         group->palette, group->state & State_Enabled, group->text,
                         QPalette::WindowText);
    }
};

} // namespace

int groupFrameLineWidth()
{
    return 2;
}

QStyle *groupFrameStyle()
{
    // One for the application, over a base style of its own, gone with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new GroupFrameStyle;
        style->setParent(qApp);
    }
    return style;
}
