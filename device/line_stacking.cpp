/*
 * Stacks the layout lines in one pass, keeping a running offset for each section that the caller's
 * advance function moves on.
 */
#include "device/line_stacking.h"

#include <array>

QList<StackedLine> stackProfile(int profile, const LineAdvance &advance)
{
    QList<StackedLine> stacked;
    std::array<int, kSectionCount + 1> offset{};
    for (const LayoutLine &line : layoutLines()) {
        const bool shown = lineShown(line, profile);
        if (line.shape == LineShape::Group) {
            stacked.append({&line, shown, 0});
            continue;
        }
        int &below = offset.at(line.section);
        // The offset is stored before the line's own advance is added, so the first line of a
        // section gets 0.
        stacked.append({&line, shown, below});
        if (shown)
            below += advance(line);
    }
    return stacked;
}
