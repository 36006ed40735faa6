/*
 * Compares the rectangles of the named controls that a window currently shows and records where
 * two siblings, or a control and its parent's usable area, conflict. The constructor gathers the
 * names to look at; faultsOfShownControls() then walks the window's widgets and passes each match
 * to checkControl(), which works in the parent's coordinates and calls checkCovered() when two
 * siblings intersect. Frame, caption and indicator positions come from the widget's style and
 * font, so results vary with both. Allowed conflicts are recorded too: a caller separates them
 * with designed(), which goes by the controls' object names.
 */
#include "tests/app/overlap_check.h"

#include "app/composition/composition.h"
#include "app/composition/designed_overlaps.h"
#include "app/widgets/group_frame_style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

using namespace Qt::StringLiterals;

namespace
{

QString rectText(const QRect &rect)
{
    // A rectangle at 10,20 that is 80 wide and 25 high reads "10,20 80x25".
    return QString::number(rect.x()) + u',' + QString::number(rect.y()) + u' ' +
           QString::number(rect.width()) + u'x' + QString::number(rect.height());
}

// Filled in by hand because QGroupBox keeps its own initStyleOption() protected. roomOf() and
// captionOf() both use this option, so frame and caption come from the same layout.
QStyleOptionGroupBox groupOption(const QGroupBox *group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!group->title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    return option;
}

// Where a parent's children may stand, in its coordinates: inside a group's frame line,
// inside a panel's border, else anywhere in the parent.
QRect roomOf(const QWidget *parent)
{
    if (const auto *group = qobject_cast<const QGroupBox *>(parent)) {
        const QStyleOptionGroupBox option = groupOption(group);
        const int line = groupFrameLineWidth();
        // With a line width of 1, a frame at 0,8 200x100 leaves a room at 1,9 198x98.
        return group->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group)
            .adjusted(line, line, -line, -line);
    }
    if (const auto *frame = qobject_cast<const QFrame *>(parent);
        frame && frame->frameShape() != QFrame::NoFrame)
        return frame->contentsRect();
    return parent->rect();
}

// The caption of a group, which its children keep clear of; null for other parents.
QRect captionOf(const QWidget *parent)
{
    const auto *group = qobject_cast<const QGroupBox *>(parent);
    // A null rectangle intersects nothing, so checkControl() can test the result without asking
    // whether there is a caption.
    if (!group || group->title().isEmpty())
        return {};
    const QStyleOptionGroupBox option = groupOption(group);
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                          group);
}

// The part of a control that shows its caption, in its parent's coordinates; null for a
// control whose whole rectangle is drawn.
QRect captionExtent(const QWidget *widget)
{
    const QFontMetrics metrics(widget->font());
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return {};
        const QRect area = label->contentsRect();
        // Wrapped text is laid out in the label's own width, with 10000 as ample height to grow
        // into; other text counts as a single line.
        const QRect text =
            label->wordWrap()
                ? metrics.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap,
                                       label->text())
                : QRect(0, 0, metrics.horizontalAdvance(label->text()), metrics.height());
        return QRect(area.topLeft(), text.size()).translated(label->pos());
    }
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    const bool radio = qobject_cast<const QRadioButton *>(widget);
    // Push buttons and other widgets draw their whole rectangle, so they have no separate caption
    // extent.
    if (!button || !(radio || qobject_cast<const QCheckBox *>(widget)))
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The contents begin where the indicator and its spacing end, so their left edge is the width
    // to add before the text.
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
    int advance = 0;
    // The widest line decides, measured without the shortcut mark: "&Save" counts as "Save".
    for (const QString &line : button->text().split(u'\n'))
        advance = qMax(advance, metrics.horizontalAdvance(QString(line).remove(u'&')));
    return QRect(0, 0, contents.left() + advance, button->height()).translated(button->pos());
}

} // namespace

QString OverlapFault::text() const
{
    // Indexed by the value of kind, so the order must stay that of OverlapFault::Kind.
    static const char16_t *const kWords[] = {u"overlaps", u"touches", u"leaves its room in",
                                             u"lies under"};
    return control + u' ' + QString::fromUtf16(kWords[int(kind)]) + u' ' + other + u": "_s + detail;
}

// An overlap that the design places lets its pair touch as well; a control the design
// lets out of its room may touch the room's edge.
bool OverlapFault::designed() const
{
    using Designed = DesignedOverlap::Kind;
    switch (kind) {
    case Kind::Overlap:
        return isDesignedOverlap(Designed::Overlap, control, other);
    case Kind::Touches:
        return isDesignedOverlap(Designed::Overlap, control, other) ||
               isDesignedOverlap(Designed::OutsideRoom, control, {});
    case Kind::OutsideRoom:
        return isDesignedOverlap(Designed::OutsideRoom, control, {});
    // A covered inner control is never excused, even where the overlap of the two outer controls
    // is designed.
    case Kind::Covered:
        return false;
    }
    return false;
}

// The window is not owned and must outlive the check.
OverlapCheck::OverlapCheck(QWidget *window) : m_window(window)
{
    for (const ControlDef &def : composition::all()) {
        if (def.kind != ControlKind::Page)
            m_named.insert(def.name);
    }
}

bool OverlapCheck::isShownControl(const QObject *object) const
{
    // The cast gives null for objects that are not widgets, such as layouts, so entries of
    // children() can be passed in unfiltered.
    const auto *widget = qobject_cast<const QWidget *>(object);
    // isVisibleTo() tells whether the widget would show if the window did, so a window not yet on
    // screen can be checked; controls on a page that is not current drop out.
    return widget && m_named.contains(widget->objectName()) && widget->isVisibleTo(m_window);
}

QList<OverlapFault> OverlapCheck::faultsOfShownControls() const
{
    QList<OverlapFault> faults;
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (isShownControl(widget))
            checkControl(widget, faults);
    }
    return faults;
}

void OverlapCheck::checkControl(QWidget *widget, QList<OverlapFault> &faults) const
{
    using Kind = OverlapFault::Kind;
    // Never null here: the widgets come from findChildren() on the window, so each has a parent.
    QWidget *parent = widget->parentWidget();
    const QString name = widget->objectName();
    const QRect room = roomOf(parent);
    // geometry() is in the parent's coordinates, as are the room and the caption, so no mapping is
    // needed.
    const QRect place = widget->geometry();
    if (!room.contains(place))
        faults.append({Kind::OutsideRoom, name, parent->objectName(),
                       rectText(place) + u" in "_s + rectText(room)});
    if (place.intersects(captionOf(parent)))
        faults.append({Kind::OutsideRoom, name, parent->objectName(),
                       rectText(place) + u" on the caption "_s + rectText(captionOf(parent))});
    const QRect caption = captionExtent(widget);
    // Captions run left to right: it is their end that comes too close.
    const QRect spaced = caption.adjusted(0, 0, kClearance, 0);
    // A control already outside its room is not reported again for its caption. With a clearance
    // of 2, a caption whose right edge is at 97 needs a room that reaches at least 99.
    if (!caption.isNull() && room.contains(place) && !room.contains(spaced))
        faults.append({Kind::Touches, name, parent->objectName(),
                       u"caption "_s + rectText(caption) + u" in "_s + rectText(room)});

    const QObjectList &children = parent->children();
    for (QObject *object : children) {
        if (object == widget || !isShownControl(object))
            continue;
        // isShownControl() has already established that the object is a QWidget.
        auto *sibling = static_cast<QWidget *>(object);
        const QRect other = sibling->geometry();
        if (place.intersects(other)) {
            // Each pair once; the later sibling is drawn over the earlier one.
            if (children.indexOf(widget) < children.indexOf(sibling)) {
                faults.append({Kind::Overlap, name, sibling->objectName(),
                               rectText(place) + u" and "_s + rectText(other)});
                checkCovered(widget, sibling, faults);
            }
            // An overlapping pair is not reported as touching as well, from whichever side it is
            // seen.
            continue;
        }
        // Not limited to one order of the pair, because only the current widget's caption is
        // looked at; the sibling's is examined in its own turn.
        if (!caption.isNull() && spaced.intersects(other))
            faults.append({Kind::Touches, name, sibling->objectName(),
                           u"caption "_s + rectText(caption) + u" and "_s + rectText(other)});
    }
}

// Where one control covers part of another, the controls inside the lower one keep out of
// the covered part.
void OverlapCheck::checkCovered(QWidget *lower, QWidget *upper, QList<OverlapFault> &faults) const
{
    QWidget *parent = lower->parentWidget();
    for (QWidget *inner : lower->findChildren<QWidget *>()) {
        if (!isShownControl(inner))
            continue;
        // Inner controls may be nested several levels deep, so their place is mapped to the parent
        // that lower and upper share.
        const QRect place(inner->mapTo(parent, QPoint(0, 0)), inner->size());
        if (place.intersects(upper->geometry()))
            faults.append({OverlapFault::Kind::Covered, inner->objectName(), upper->objectName(),
                           rectText(place) + u" and "_s + rectText(upper->geometry())});
    }
}
