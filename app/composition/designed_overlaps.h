#pragma once

#include <QString>
#include <vector>

// Where the design itself lets a control of the composition tables share pixels with a
// sibling or reach past the room its parent gives it. Anything else that does is a fault.
struct DesignedOverlap {
    enum class Kind {
        // The two controls' rectangles share pixels.
        Overlap,
        // The control reaches past its parent's room: a group's frame, a panel's border.
        OutsideRoom,
    };
    Kind kind;
    QString control;
    // The sibling it overlaps; empty for OutsideRoom.
    QString other;
    QString reason;
};

const std::vector<DesignedOverlap> &designedOverlaps();

// Whether the design allows this fault; other is empty for OutsideRoom.
bool isDesignedOverlap(DesignedOverlap::Kind kind, const QString &control, const QString &other);
