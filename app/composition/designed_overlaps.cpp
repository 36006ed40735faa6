/*
 * Keeps the list of overlaps the design intends and tells whether a given one is among them. The
 * list is built at the first call and is constant afterwards.
 */
#include "app/composition/designed_overlaps.h"

using namespace Qt::StringLiterals;

namespace
{

// The groups end at 10 + 399 = 409 and gbPto starts at 408, so they share one row of pixels.
const QString kPageGroups =
    u"the page-trigger groups are 399 px high from 10 and gbPto starts at 408: the light "
    u"half of their bottom frame line lies under gbPto's blank top row"_s;

} // namespace

const std::vector<DesignedOverlap> &designedOverlaps()
{
    using Kind = DesignedOverlap::Kind;
    static const std::vector<DesignedOverlap> overlaps{
        {Kind::Overlap, u"pcControl"_s, u"StatusBar1"_s,
         u"the page control is 565 px high and the status bar starts at 561: the bar covers "
         u"the pages' lowest 4 px, where nothing may stand"_s},
        {Kind::Overlap, u"mmUartList"_s, u"btnUartListClear"_s,
         u"the Clear button floats over the upper right part of the log"_s},
        {Kind::Overlap, u"gbPageTrigger1"_s, u"gbPto"_s, kPageGroups},
        {Kind::Overlap, u"gbPageTrigger2"_s, u"gbPto"_s, kPageGroups},
    };
    return overlaps;
}

bool isDesignedOverlap(DesignedOverlap::Kind kind, const QString &control, const QString &other)
{
    for (const DesignedOverlap &overlap : designedOverlaps()) {
        if (overlap.kind != kind)
            continue;
        // The pair matches in either order, so a caller need not know which control the list names
        // first.
        if ((overlap.control == control && overlap.other == other) ||
            (overlap.control == other && overlap.other == control))
            return true;
    }
    return false;
}
