#include "app/profile_layout.h"

#include "app/composition/composition.h"
#include "device/line_stacking.h"

#include <array>

namespace
{

struct SlotGeometry {
    int left;
    int dy; // below the running top
    int width;
};

constexpr int kKeep = ControlPlacement::kKeepWidth;
// The first line of a section sits this far below the top of its group box; each shown
// line of shapes A to D moves the next one down by a line step.
constexpr int kSectionTop = 10;
constexpr int kLineStep = 25;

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
constexpr std::array<SlotGeometry, kLineSlots> kShapeE{{{285, -5, kKeep}}};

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
    return kShapeA;
}

void placeLine(QList<ControlPlacement> &placements, const LayoutLine &line, bool shown, int y)
{
    const auto &geometries = slotsOf(line.shape);
    for (int slot = 0; slot < kLineSlots; ++slot) {
        const QStringView name = line.controls.at(slot);
        if (name.isEmpty())
            continue;
        const SlotGeometry &geometry = geometries.at(slot);
        placements.append(
            {name.toString(), shown, true, geometry.left, y + geometry.dy, geometry.width});
    }
}

} // namespace

int designMemoHeight(QStringView memoName)
{
    static const ControlTable controls = composition::all();
    for (const ControlDef &def : controls) {
        if (def.name == memoName)
            return def.geometry.height();
    }
    return 0;
}

QList<ControlPlacement> placeProfile(int profile, const MemoHeight &memoHeight)
{
    const auto advance = [&memoHeight](const LayoutLine &line) {
        return line.shape == LineShape::E ? memoHeight(line.controls.front()) : kLineStep;
    };
    QList<ControlPlacement> placements;
    for (const StackedLine &stacked : stackProfile(profile, advance)) {
        const LayoutLine &line = *stacked.line;
        if (line.shape == LineShape::Group)
            placements.append({line.controls.front().toString(), stacked.shown, false, 0, 0, 0});
        else
            placeLine(placements, line, stacked.shown, kSectionTop + stacked.offset);
    }
    return placements;
}
