/*
 * Computes for one profile where the controls of each layout line go and whether they show.
 * placeProfile walks the lines in table order and keeps a running top for each section. A line's
 * shape selects fixed columns, to which placeLine adds the current top, and a shown line then
 * moves that top down by lineAdvance. Group lines bypass the stacking and only carry their
 * visibility. The result is a list of placements for the caller to apply.
 */
#include "device/layout_placer.h"

#include "device/feature_matrix.h"

#include <array>

namespace
{

// One control's place within a line: left and width are fixed by the shape, while dy is added to
// the section's running top.
struct SlotGeometry {
    int left;
    int dy; // below the running top
    int width;
};

// Stands in the width column for a control whose width is not set by the shape.
constexpr int kKeep = ControlPlacement::kKeepWidth;
constexpr int kLineStep = 25;
constexpr int kSectionTop = 10;

// Labels sit 5 and value controls 3 pixels lower than the buttons, so that their texts
// line up with the button captions.
constexpr std::array<SlotGeometry, kLineSlots> kShapeA{
    {{10, 5, 120}, {140, 0, 70}, {210, 0, 70}, {285, 3, 150}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeB{
    {{10, 5, 120}, {140, 0, 70}, {210, 0, 70}, {285, 3, 150}, {440, 5, kKeep}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeC{
    {{10, 5, 120}, {140, 0, 70}, {210, 0, 70}, {280, 0, 70}, {350, 0, 70}, {420, 0, 70}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeD{{{10, 5, 120},
                                                        {140, 0, 70},
                                                        {210, 0, 70},
                                                        {285, 3, 45},
                                                        {335, 5, 45},
                                                        {385, 3, 45},
                                                        {440, 5, 45}}};
// Only the first slot is given; the others are zero-filled, so a line of this shape should name
// just one control. The negative dy draws it 5 pixels up towards the line above.
constexpr std::array<SlotGeometry, kLineSlots> kShapeE{{{285, -5, kKeep}}};

// Returns a reference to one of the constant tables, so the caller can hold it without copying.
const std::array<SlotGeometry, kLineSlots> &slotsOf(LineShape shape)
{
    switch (shape) {
    case LineShape::A:
    case LineShape::Group:
        return kShapeA;
    case LineShape::B:
        return kShapeB;
    case LineShape::C:
        return kShapeC;
    case LineShape::D:
        return kShapeD;
    case LineShape::E:
        return kShapeE;
    }
    // Reached only by a value outside the enumeration, since the switch covers each shape.
    return kShapeA;
}

int lineAdvance(const LayoutLine &line, const MemoHeight &memoHeight)
{
    // A shape E line is as tall as the text in its control, so its height is asked of the caller;
    // the other shapes take the fixed step.
    return line.shape == LineShape::E ? memoHeight(line.controls.front()) : kLineStep;
}

void placeGroup(QList<ControlPlacement> &placements, QStringView name, bool shown)
{
    // Passes false where placeLine passes true, with zeros in place of coordinates, because a
    // group line leaves the geometry of its box alone.
    placements.append({name.toString(), shown, false, 0, 0, 0});
}

void placeLine(QList<ControlPlacement> &placements, const LayoutLine &line, bool shown, int y)
{
    const auto &geometries = slotsOf(line.shape);
    for (int slot = 0; slot < kLineSlots; ++slot) {
        const QStringView name = line.controls.at(slot);
        // An empty name marks an unused slot. The slot number still counts, so the controls after
        // a gap keep their own columns.
        if (name.isEmpty())
            continue;
        const SlotGeometry &geometry = geometries.at(slot);
        // With the top at 10, a shape A line puts its label at 15, its buttons at 10 and its value
        // control at 13.
        placements.append(
            {name.toString(), shown, true, geometry.left, y + geometry.dy, geometry.width});
    }
}

} // namespace

int designMemoHeight(QStringView memoName)
{
    if (memoName == u"memLts")
        return 15;
    if (memoName == u"memOd")
        return 77;
    // An unknown name takes no height, so the line after it would start at the same top.
    return 0;
}

QList<ControlPlacement> placeProfile(int profile, const MemoHeight &memoHeight)
{
    const int column = profileColumn(profile);
    QList<ControlPlacement> placements;
    // One element more than there are sections, so that the section numbers 1 to 5 index it
    // directly.
    std::array<int, kSectionCount + 1> top{};
    top.fill(kSectionTop);
    for (const LayoutLine &line : layoutLines()) {
        const bool shown = featureShown(line.row, column);
        if (line.shape == LineShape::Group) {
            placeGroup(placements, line.controls.front(), shown);
            continue;
        }
        int &y = top.at(line.section);
        placeLine(placements, line, shown, y);
        // A hidden line is placed but takes no room: if the line at top 10 is hidden, the next one
        // also starts at 10; if it is shown with the fixed step, the next starts at 35.
        if (shown)
            y += lineAdvance(line, memoHeight);
    }
    return placements;
}
