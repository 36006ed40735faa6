/*
 * Decides which parts of the window a device profile gets, from two constant tables. One holds a
 * string of ten zeros and ones for each feature, the other the layout lines in placing order.
 * lineShown settles a feature line through featureShown and the first table, and a row line
 * through the shownOn set of its parameter row in the catalogue. Both routes pass the profile
 * through profileColumn, so an unidentified unit is treated alike in either. stackProfile walks
 * the line table through layoutLines and depends on its order, since a line's offset comes from
 * the shown lines before it in its section.
 */
#include "device/feature_matrix.h"

#include "params/catalogue.h"

#include <array>

namespace
{

using F = Feature;
using S = LineShape;

// The features' profiles P0 to P9, in the order of the enumeration after Row.
constexpr std::array<QStringView, 9> kFeatureProfiles{
    u"0001111111", // FirstEngineering
    u"1110000000", // SecondEngineering
    u"0001111111", // FirstSelfTest
    u"1110000000", // SecondSelfTest
    u"0000000111", // SpeedChange
    u"1110000000", // SinglePosition1
    u"1110000000", // SinglePosition2
    u"1110000000", // SinglePosition3
    u"1110000000", // SinglePosition4
};

// Placing order within each section. Section 0 holds the first page's switchable groups.
// clang-format off
constexpr LayoutLine kLayoutLines[] = {
    {0, S::Group, F::FirstEngineering,  {},     -1, 0},
    {0, S::Group, F::SecondEngineering, {},     -1, 0},
    {0, S::Group, F::FirstSelfTest,     {},     -1, 0},
    {0, S::Group, F::SecondSelfTest,    {},     -1, 0},
    {0, S::Group, F::SpeedChange,       {},     -1, 0},
    {1, S::A,     F::Row,               u"rsp", -1, 0},
    {1, S::A,     F::Row,               u"gp",  -1, 0},
    {1, S::A,     F::Row,               u"si0", -1, 0},
    {1, S::A,     F::Row,               u"ifp", -1, 0},
    {1, S::A,     F::Row,               u"si1", -1, 0},
    {1, S::A,     F::Row,               u"dir", -1, 0},
    {1, S::A,     F::Row,               u"isp", -1, 0},
    {1, S::A,     F::Row,               u"abs", -1, 0},
    {1, S::D,     F::Row,               u"soe",  0, 0},
    {1, S::D,     F::Row,               u"soe",  0, 1},
    {1, S::D,     F::Row,               u"soi",  0, 0},
    {1, S::D,     F::Row,               u"soi",  0, 1},
    {2, S::A,     F::Row,               u"ptp",  1, 0},
    {2, S::A,     F::Row,               u"ptp",  2, 0},
    {2, S::A,     F::Row,               u"ptp",  3, 0},
    {2, S::A,     F::Row,               u"ptp",  4, 0},
    {2, S::D,     F::Row,               u"ptj", -1, 0},
    {2, S::A,     F::SinglePosition1,   {},     -1, 0},
    {2, S::A,     F::SinglePosition2,   {},     -1, 0},
    {2, S::A,     F::SinglePosition3,   {},     -1, 0},
    {2, S::A,     F::SinglePosition4,   {},     -1, 0},
    {2, S::B,     F::Row,               u"ptd",  1, 0},
    {2, S::B,     F::Row,               u"ptd",  2, 0},
    {2, S::B,     F::Row,               u"ptd",  3, 0},
    {2, S::B,     F::Row,               u"ptd",  4, 0},
    {2, S::A,     F::Row,               u"ple", -1, 0},
    // The five channels of the page-trigger clear share one line.
    {2, S::C,     F::Row,               u"plc",  0, 0},
    {2, S::A,     F::Row,               u"pls",  1, 0},
    {2, S::A,     F::Row,               u"pls",  2, 0},
    {2, S::A,     F::Row,               u"pls",  3, 0},
    {2, S::A,     F::Row,               u"pls",  4, 0},
    {3, S::Group, F::Row,               u"pto",  1, 0},
    {3, S::D,     F::Row,               u"pto",  1, 0},
    {3, S::D,     F::Row,               u"pto",  2, 0},
    {3, S::D,     F::Row,               u"pto",  3, 0},
    {3, S::D,     F::Row,               u"pto",  4, 0},
    {4, S::A,     F::Row,               u"lti", -1, 0},
    {4, S::A,     F::Row,               u"ifl", -1, 0},
    {4, S::A,     F::Row,               u"mul", -1, 0},
    {4, S::A,     F::Row,               u"div", -1, 0},
    {4, S::A,     F::Row,               u"drp", -1, 0},
    {4, S::A,     F::Row,               u"ltm",  1, 0},
    {4, S::A,     F::Row,               u"ltm",  2, 0},
    {4, S::A,     F::Row,               u"ltm",  3, 0},
    {4, S::A,     F::Row,               u"ltm",  4, 0},
    // The X select's line carries the Y select of the same output.
    {4, S::D,     F::Row,               u"ltx",  1, 0},
    {4, S::D,     F::Row,               u"ltx",  2, 0},
    {4, S::D,     F::Row,               u"ltx",  3, 0},
    {4, S::D,     F::Row,               u"ltx",  4, 0},
    {4, S::D,     F::Row,               u"lto",  1, 0},
    {4, S::D,     F::Row,               u"lto",  2, 0},
    {4, S::D,     F::Row,               u"lto",  3, 0},
    {4, S::D,     F::Row,               u"lto",  4, 0},
    {4, S::B,     F::Row,               u"ltd",  1, 0},
    {4, S::B,     F::Row,               u"ltd",  2, 0},
    {4, S::B,     F::Row,               u"ltd",  3, 0},
    {4, S::B,     F::Row,               u"ltd",  4, 0},
    {5, S::B,     F::Row,               u"lts", -1, 0},
    {5, S::E,     F::Row,               u"lts", -1, 1},
    {5, S::B,     F::Row,               u"pts", -1, 0},
    {5, S::B,     F::Row,               u"od",  -1, 0},
    {5, S::B,     F::Row,               u"od",  -1, 1},
    {5, S::E,     F::Row,               u"od",  -1, 2},
};
// clang-format on

} // namespace

int profileColumn(int profile)
{
    // The result is used as an index into the ten-character strings of kFeatureProfiles, so it
    // must stay within them. A larger kProfileCount needs longer strings there as well. For
    // instance 9 stays 9, while -1 becomes 0.
    return profile >= 0 && profile < kProfileCount ? profile : 0;
}

bool featureShown(Feature feature, int profile)
{
    // Row is the enumerator 0 and has no string in the table. Without this exit the subtraction
    // below would wrap around to a huge index and at() would throw.
    if (feature == Feature::Row)
        return false;
    // The feature picks the string and the profile the character in it. SpeedChange is enumerator
    // 5, so it reads string 4, "0000000111": profile 7 finds a '1' and is offered the feature,
    // profile 6 finds a '0'. A new enumerator therefore needs its string at the matching place,
    // not just at the end.
    return kFeatureProfiles.at(std::size_t(feature) - 1).at(profileColumn(profile)) == u'1';
}

bool lineShown(const LayoutLine &line, int profile)
{
    // The test is on the feature, not on the shape: the group line of "pto" 1 is a row line too,
    // so its box shows on the same profiles as the row itself.
    if (!line.isRow())
        return featureShown(line.feature, profile);
    // The key is mnemonic and channel without the part, so the lines of one row, such as the parts
    // 0, 1 and 2 of "od", appear and vanish together.
    const ParamRow *row = findRow(line.row());
    // A key that the catalogue does not hold hides the line instead of failing.
    return row && row->shownOn.contains(profileColumn(profile));
}

std::span<const LayoutLine> layoutLines()
{
    // The span refers to the constant table, which lives as long as the program. Callers may keep
    // pointers to its lines, as StackedLine does.
    return kLayoutLines;
}
