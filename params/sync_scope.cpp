/*
 * Keeps the one ordered list of synchronisation and backup steps and decides which of them run for
 * a profile. Callers walk the list or pick one entry by mnemonic and channel, then hand it to
 * stepInScope(), which consults the catalogue for a known profile and the unidentified-unit rule
 * for any other. The table is constant and its numbering is checked at compile time, so the
 * returned pointers and references stay valid for the whole run.
 */
#include "params/sync_scope.h"

#include "params/catalogue.h"
#include "params/unidentified_scope.h"

#include <iterator>

namespace
{

using K = SyncStepKind;

// clang-format off
constexpr SyncStep kSteps[] = {
    {1,  K::Parameter,  u"ver", -1},
    {2,  K::Parameter,  u"rsp", -1},
    {3,  K::Parameter,  u"si0", -1},
    {4,  K::Parameter,  u"ifp", -1},
    {5,  K::Parameter,  u"si1", -1},
    {6,  K::Parameter,  u"dir", -1},
    {7,  K::Parameter,  u"isp", -1},
    {8,  K::Parameter,  u"abs", -1},
    {9,  K::Parameter,  u"soe",  0},
    {10, K::Parameter,  u"soi",  0},
    {11, K::Parameter,  u"ptp",  1},
    {12, K::Parameter,  u"ptp",  2},
    {13, K::Parameter,  u"ptp",  3},
    {14, K::Parameter,  u"ptp",  4},
    {15, K::Parameter,  u"ptd",  1},
    {16, K::Parameter,  u"ptd",  2},
    {17, K::Parameter,  u"ptd",  3},
    {18, K::Parameter,  u"ptd",  4},
    {19, K::Parameter,  u"ple", -1},
    {20, K::Parameter,  u"pls",  1},
    {21, K::Parameter,  u"pls",  2},
    {22, K::Parameter,  u"pls",  3},
    {23, K::Parameter,  u"pls",  4},
    {24, K::Parameter,  u"ptl",  1},
    {25, K::Parameter,  u"ptl",  2},
    {26, K::Parameter,  u"ptl",  3},
    {27, K::Parameter,  u"ptl",  4},
    {28, K::Parameter,  u"pto",  1},
    {29, K::Parameter,  u"pto",  2},
    {30, K::Parameter,  u"pto",  3},
    {31, K::Parameter,  u"pto",  4},
    {32, K::PageTables, u"",    -1},
    {33, K::Parameter,  u"ptm", -1},
    {34, K::Parameter,  u"lti", -1},
    {35, K::Parameter,  u"ifl", -1},
    {36, K::Parameter,  u"mul", -1},
    {37, K::Parameter,  u"div", -1},
    {38, K::Parameter,  u"drp", -1},
    {39, K::Parameter,  u"ltm",  1},
    {40, K::Parameter,  u"ltm",  2},
    {41, K::Parameter,  u"ltm",  3},
    {42, K::Parameter,  u"ltm",  4},
    {43, K::Parameter,  u"ltd",  1},
    {44, K::Parameter,  u"ltd",  2},
    {45, K::Parameter,  u"ltd",  3},
    {46, K::Parameter,  u"ltd",  4},
    {47, K::Parameter,  u"ltx",  1},
    {48, K::Parameter,  u"ltx",  2},
    {49, K::Parameter,  u"ltx",  3},
    {50, K::Parameter,  u"ltx",  4},
    {51, K::Parameter,  u"lty",  1},
    {52, K::Parameter,  u"lty",  2},
    {53, K::Parameter,  u"lty",  3},
    {54, K::Parameter,  u"lty",  4},
    {55, K::Parameter,  u"lto",  1},
    {56, K::Parameter,  u"lto",  2},
    {57, K::Parameter,  u"lto",  3},
    {58, K::Parameter,  u"lto",  4},
    {59, K::Parameter,  u"lts", -1},
    {60, K::Parameter,  u"pts", -1},
    {61, K::Parameter,  u"od",  -1},
};
// clang-format on

constexpr bool wellFormed()
{
    // Entry i must carry number i + 1, so a step inserted without renumbering those after it stops
    // the build.
    int number = 0;
    for (const SyncStep &step : kSteps) {
        if (step.number != ++number)
            return false;
    }
    return true;
}
static_assert(wellFormed(), "steps are numbered from 1");

constexpr std::size_t pageTablesIndex()
{
    // Stops at the first PageTables entry, which is index 31 for step 32. Without such an entry
    // the result is the table's size, which the assertion below rejects.
    std::size_t i = 0;
    while (i < std::size(kSteps) && kSteps[i].kind != SyncStepKind::PageTables)
        ++i;
    return i;
}
static_assert(pageTablesIndex() < std::size(kSteps), "the tables are one of the steps");

} // namespace

std::span<const SyncStep> syncScope()
{
    return kSteps;
}

// Both mnemonic and channel must match: "ptp" with the default channel -1 finds nothing, because
// its entries carry 1 to 4, and "soe" is found only with channel 0. The tables entry is never
// returned here; pageTablesStep() gives it.
const SyncStep *findSyncStep(QStringView mnemonic, int channel)
{
    for (const SyncStep &step : kSteps) {
        if (step.kind == SyncStepKind::Parameter && step.mnemonic == mnemonic &&
            step.channel == channel)
            return &step;
    }
    return nullptr;
}

const SyncStep &pageTablesStep()
{
    // The assertion on pageTablesIndex() keeps this index inside the table.
    return kSteps[pageTablesIndex()];
}

bool stepInScope(const SyncStep &step, int profile)
{
    // Tested before the kind, so for an unidentified unit the tables step also goes by its
    // mnemonic, which is not "ver", and runs.
    if (profile < 0 || profile >= kProfileCount)
        return unidentifiedRunsStep(step.mnemonic);
    if (step.kind == SyncStepKind::PageTables)
        return true;
    // A step whose row the catalogue does not hold is out of scope; the null test must come before
    // syncedOn is read.
    const ParamRow *row = findRow({step.mnemonic.toString(), step.channel});
    return row && row->syncedOn.contains(profile);
}
