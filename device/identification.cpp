/*
 * Recognises a unit from its "idn" reply in two steps of different strictness. The prefix tests
 * tell whether the reply comes from a known kind of unit at all, which ends the speed scan; the
 * exact table lookup then turns the whole text into a profile. A reply can pass the first and fail
 * the second: "VARO_K410 V0.1.5" has a known prefix but no table row, so the unit counts as found
 * with an unidentified profile.
 */
#include "device/identification.h"

#include <array>

namespace
{

struct IdentificationRow {
    QStringView text;
    int profile;
};

// The first equal text wins; both spellings of a firmware version are listed.
// clang-format off
constexpr IdentificationRow kIdentificationTable[] = {
    {u"KOR_QX V0.0.4", 0},
    {u"KOR_QX 0 0 4", 0},
    {u"KOR_QX V0.0.6", 1},
    {u"KOR_QX 0 0 6", 1},
    {u"VARO_K410 V0.0.7", 2},
    {u"VARO_K410 0 0 7", 2},
    {u"VARO_K410 V0.1.1", 3},
    {u"VARO_K410 0 1 1", 3},
    {u"VARO_K410 V0.1.3", 3},
    {u"VARO_K410 0 1 3", 3},
    {u"VARO_K450 V0.1.3", 4},
    {u"VARO_K450 0 1 3", 4},
    {u"VARO_K410 V0.1.4", 5},
    {u"VARO_K410 0 1 4", 5},
    {u"VARO_K450 V0.1.4", 6},
    {u"VARO_K450 0 1 4", 6},
    {u"VARO_K410 0 1 5", 7},
    {u"VARO_K410 0 1 6", 7},
    {u"VARO_M410 0 1 6", 8},
    {u"VARO_K410 0 1 7", 7},
    {u"VARO_M410 0 1 7", 9},
    {u"VARO_K410 0 2 0", 7},
    {u"VARO_M410 0 2 0", 9},
    {u"VARO_K410 0 2 1", 7},
    {u"VARO_M410 0 2 1", 9},
    {u"VARO_K410_V20 0 2 4", 7},
    {u"VARO_M410_V20 0 2 4", 9},
    {u"VARO_K410 0 2 5", 7},
    {u"VARO_K410_V20 0 2 5", 7},
    {u"VARO_M410_V20 0 2 5", 9},
};
// clang-format on

constexpr std::array<QStringView, 4> kControllerPrefixes{u"KOR_QX", u"VARO_K410", u"VARO_K450",
                                                         u"VARO_M410"};

constexpr QStringView kRs485Prefix = u"RS485_STD";

} // namespace

int profileFromIdentification(QStringView text)
{
    for (const IdentificationRow &row : kIdentificationTable) {
        // Case, blanks and trailing characters all count, so a reply with anything after the
        // version does not match.
        if (text == row.text)
            return row.profile;
    }
    return kUnidentifiedProfile;
}

bool isControllerReply(QStringView reply)
{
    for (const QStringView prefix : kControllerPrefixes) {
        // Longer model names pass through their beginning: "VARO_K410_V20 0 2 4" is accepted by
        // "VARO_K410". A model with a new beginning needs a prefix as well as its table rows, or
        // the scan passes it by.
        if (reply.startsWith(prefix))
            return true;
    }
    return false;
}

bool isRs485Reply(QStringView reply)
{
    return reply.startsWith(kRs485Prefix);
}
