#include "app/profile_layout.h"

#include "app/composition/composition.h"
#include "app/control_map.h"
#include "device/line_stacking.h"

#include <array>

namespace
{

// At most this many controls stand on one line.
constexpr int kLineSlots = 7;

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

// A row's label gets 126 px of the 130 before the Set button: at 11 px the longest,
// "Reset PT mask LT status", is 122 px, 2 more than the 120 it was first given.
constexpr int kLabel = 126;

// Labels sit 5 and value controls 3 pixels lower than the buttons, so that their texts
// line up with the button captions. A note starts just under the value field of the line
// above, which ends a pixel above the running top; first placed 5 px up, it covered the
// field's lower edge.
constexpr std::array<SlotGeometry, kLineSlots> kShapeA{
    {{10, 5, kLabel}, {140, 0, 70}, {210, 0, 70}, {285, 3, 150}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeB{
    {{10, 5, kLabel}, {140, 0, 70}, {210, 0, 70}, {285, 3, 150}, {440, 5, kKeep}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeC{
    {{10, 5, kLabel}, {140, 0, 70}, {210, 0, 70}, {280, 0, 70}, {350, 0, 70}, {420, 0, 70}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeD{{{10, 5, kLabel},
                                                        {140, 0, 70},
                                                        {210, 0, 70},
                                                        {285, 3, 45},
                                                        {335, 5, 45},
                                                        {385, 3, 45},
                                                        {440, 5, 45}}};
constexpr std::array<SlotGeometry, kLineSlots> kShapeE{{{285, -1, kKeep}}};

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

using LineControls = std::array<QString, kLineSlots>;

// The controls of a parameter row's line: label, Set, Read, then its values (four to a line
// where a row has more) with a unit label after the value where there is one.
LineControls rowLineControls(const ParamRow &row, const LayoutLine &line)
{
    const ControlMap &map = ControlMap::instance();
    const RowControls &controls = map.line(row.key());
    if (line.shape == LineShape::E)
        return {controls.note};
    if (line.shape == LineShape::C) {
        // The channels of the family share the line: its label, then each one's Set button.
        LineControls shared{controls.label};
        std::size_t slot = 1;
        for (const ParamRow &member : catalogue()) {
            if (member.key().mnemonic == row.key().mnemonic && slot < shared.size())
                shared.at(slot++) = map.row(member.key()).set;
        }
        return shared;
    }
    if (!controls.captions.isEmpty()) {
        // Each list followed by its caption: the table-address select, the X and Y selects.
        return {controls.label,
                controls.set,
                controls.read,
                controls.values.value(0),
                controls.captions.value(0),
                controls.values.value(1),
                controls.captions.value(1)};
    }
    const int perLine = line.shape == LineShape::D ? 4 : 1;
    const int first = line.part * perLine;
    LineControls names;
    if (line.part == 0)
        names = {controls.label, controls.set, controls.read};
    for (int i = 0; i < perLine; ++i)
        names.at(std::size_t(3 + i)) = controls.values.value(first + i);
    if (perLine == 1)
        names.at(4) = controls.units.value(first);
    return names;
}

// The names of a line's controls, slot by slot; an empty name leaves its slot unused.
LineControls lineControls(const LayoutLine &line)
{
    const ControlMap &map = ControlMap::instance();
    if (!line.isRow()) {
        if (line.shape == LineShape::Group)
            return {map.featureGroup(line.feature)};
        const int n = int(line.feature) - int(Feature::SinglePosition1) + 1;
        const SinglePositionControls &single = map.singlePosition(n);
        return {single.label, single.set, single.read, single.edit};
    }
    const ParamRow *row = findRow(line.row());
    if (!row)
        return {};
    if (line.shape == LineShape::Group)
        return {map.row(row->key()).group};
    return rowLineControls(*row, line);
}

void placeLine(QList<ControlPlacement> &placements, const LayoutLine &line, bool shown, int y)
{
    const auto &geometries = slotsOf(line.shape);
    const LineControls names = lineControls(line);
    for (int slot = 0; slot < kLineSlots; ++slot) {
        const QString &name = names.at(std::size_t(slot));
        if (name.isEmpty())
            continue;
        const SlotGeometry &geometry = geometries.at(slot);
        placements.append({name, shown, true, geometry.left, y + geometry.dy, geometry.width});
    }
}

} // namespace

QString sectionGroup(int section)
{
    static const std::array<const char16_t *, kSectionCount> kGroups{
        u"gbBase", u"gbPageTrigger1", u"gbPto", u"gbLineTrigger", u"gbOption"};
    return QString::fromUtf16(kGroups.at(std::size_t(section - 1)));
}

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
        return line.shape == LineShape::E ? memoHeight(lineControls(line).front()) : kLineStep;
    };
    QList<ControlPlacement> placements;
    for (const StackedLine &stacked : stackProfile(profile, advance)) {
        const LayoutLine &line = *stacked.line;
        if (line.shape == LineShape::Group)
            placements.append({lineControls(line).front(), stacked.shown, false, 0, 0, 0});
        else
            placeLine(placements, line, stacked.shown, kSectionTop + stacked.offset);
    }
    return placements;
}
