#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QObject;
class QWidget;

// One way a shown control of the composition fails to keep to its place.
struct OverlapFault {
    enum class Kind {
        // Two siblings' rectangles share pixels.
        Overlap,
        // A caption ends closer than kClearance to a sibling or to its room's edge.
        Touches,
        // A control reaches past its parent's room (inside a group's frame line and clear
        // of its caption, inside a panel's border) or onto the group's caption.
        OutsideRoom,
        // A control lies in the part of a designed overlap that the upper control covers.
        Covered,
    };

    Kind kind;
    QString control;
    QString other;
    QString detail;

    QString text() const;
    // Whether app/composition/designed_overlaps.cpp allows it.
    bool designed() const;
};

// Checks the composition's controls that the window shows at the moment.
class OverlapCheck
{
public:
    // A caption closer than this to a neighbour or to its room's edge reads as touching it.
    static constexpr int kClearance = 2;

    explicit OverlapCheck(QWidget *window);

    // Every fault, allowed or not, of the controls shown now: the current page's and the
    // frame's.
    QList<OverlapFault> faultsOfShownControls() const;

private:
    bool isShownControl(const QObject *object) const;
    void checkControl(QWidget *widget, QList<OverlapFault> &faults) const;
    void checkCovered(QWidget *lower, QWidget *upper, QList<OverlapFault> &faults) const;

    QWidget *m_window;
    // The composition's controls other than the tab pages, which are rooms.
    QSet<QString> m_named;
};
