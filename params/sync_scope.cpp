#include "params/sync_scope.h"

#include "device/unidentified_scope.h"

#include <iterator>

namespace
{

using K = SyncStepKind;

// clang-format off
constexpr SyncStep kSteps[] = {
    {1,  K::Parameter,  u"ver", -1, u"xxxxxxxxxx"},
    {2,  K::Parameter,  u"rsp", -1, u"xxxxxxxxxx"},
    {3,  K::Parameter,  u"si0", -1, u"xxxxxxxxxx"},
    {4,  K::Parameter,  u"ifp", -1, u"---xxxxxxx"},
    {5,  K::Parameter,  u"si1", -1, u"xxxxxxxxxx"},
    {6,  K::Parameter,  u"dir", -1, u"xxxxxxxxxx"},
    {7,  K::Parameter,  u"isp", -1, u"xxxxxxxxxx"},
    {8,  K::Parameter,  u"abs", -1, u"-xxxxxxxxx"},
    {9,  K::Parameter,  u"soe",  0, u"-------xxx"},
    {10, K::Parameter,  u"soi",  0, u"-------xxx"},
    {11, K::Parameter,  u"ptp",  1, u"---xxxxxxx"},
    {12, K::Parameter,  u"ptp",  2, u"---xxxxxxx"},
    {13, K::Parameter,  u"ptp",  3, u"---xxxxxxx"},
    {14, K::Parameter,  u"ptp",  4, u"---xxxxxxx"},
    {15, K::Parameter,  u"ptd",  1, u"xxxxxxxxxx"},
    {16, K::Parameter,  u"ptd",  2, u"xxxxxxxxxx"},
    {17, K::Parameter,  u"ptd",  3, u"xxxxxxxxxx"},
    {18, K::Parameter,  u"ptd",  4, u"xxxxxxxxxx"},
    {19, K::Parameter,  u"ple", -1, u"---xxxxxxx"},
    {20, K::Parameter,  u"pls",  1, u"---xxxxxxx"},
    {21, K::Parameter,  u"pls",  2, u"---xxxxxxx"},
    {22, K::Parameter,  u"pls",  3, u"---xxxxxxx"},
    {23, K::Parameter,  u"pls",  4, u"---xxxxxxx"},
    {24, K::Parameter,  u"ptl",  1, u"xxxxxxxxxx"},
    {25, K::Parameter,  u"ptl",  2, u"xxxxxxxxxx"},
    {26, K::Parameter,  u"ptl",  3, u"xxxxxxxxxx"},
    {27, K::Parameter,  u"ptl",  4, u"xxxxxxxxxx"},
    {28, K::Parameter,  u"pto",  1, u"---------x"},
    {29, K::Parameter,  u"pto",  2, u"---------x"},
    {30, K::Parameter,  u"pto",  3, u"---------x"},
    {31, K::Parameter,  u"pto",  4, u"---------x"},
    {32, K::PageTables, u"",    -1, u"xxxxxxxxxx"},
    {33, K::Parameter,  u"ptm", -1, u"---xxxxxxx"},
    {34, K::Parameter,  u"lti", -1, u"---xxxxxxx"},
    {35, K::Parameter,  u"ifl", -1, u"---xxxxxxx"},
    {36, K::Parameter,  u"mul", -1, u"---xxxxxxx"},
    {37, K::Parameter,  u"div", -1, u"---xxxxxxx"},
    {38, K::Parameter,  u"drp", -1, u"xxxxxxxxxx"},
    {39, K::Parameter,  u"ltm",  1, u"xxxx-x-x--"},
    {40, K::Parameter,  u"ltm",  2, u"xxxx-x-x--"},
    {41, K::Parameter,  u"ltm",  3, u"xxxx-x-x--"},
    {42, K::Parameter,  u"ltm",  4, u"xxxx-x-x--"},
    {43, K::Parameter,  u"ltd",  1, u"xxxxxxxxxx"},
    {44, K::Parameter,  u"ltd",  2, u"xxxxxxxxxx"},
    {45, K::Parameter,  u"ltd",  3, u"xxxxxxxxxx"},
    {46, K::Parameter,  u"ltd",  4, u"xxxxxxxxxx"},
    {47, K::Parameter,  u"ltx",  1, u"----x-x-xx"},
    {48, K::Parameter,  u"ltx",  2, u"----x-x-xx"},
    {49, K::Parameter,  u"ltx",  3, u"----x-x-xx"},
    {50, K::Parameter,  u"ltx",  4, u"----x-x-xx"},
    {51, K::Parameter,  u"lty",  1, u"----x-x-xx"},
    {52, K::Parameter,  u"lty",  2, u"----x-x-xx"},
    {53, K::Parameter,  u"lty",  3, u"----x-x-xx"},
    {54, K::Parameter,  u"lty",  4, u"----x-x-xx"},
    {55, K::Parameter,  u"lto",  1, u"----x-x-xx"},
    {56, K::Parameter,  u"lto",  2, u"----x-x-xx"},
    {57, K::Parameter,  u"lto",  3, u"----x-x-xx"},
    {58, K::Parameter,  u"lto",  4, u"----x-x-xx"},
    {59, K::Parameter,  u"lts", -1, u"xxxxxxxxxx"},
    {60, K::Parameter,  u"pts", -1, u"xxxxxxxxxx"},
    {61, K::Parameter,  u"od",  -1, u"xxxxxxxxxx"},
};
// clang-format on

constexpr int kProfiles = 10;

constexpr bool wellFormed()
{
    int number = 0;
    for (const SyncStep &step : kSteps) {
        if (step.number != ++number || step.profiles.size() != kProfiles)
            return false;
        for (int p = 0; p < kProfiles; ++p) {
            if (step.profiles.at(p) != u'x' && step.profiles.at(p) != u'-')
                return false;
        }
    }
    return true;
}
static_assert(wellFormed(), "steps are numbered from 1 and carry ten flags of 'x' or '-'");

constexpr std::size_t pageTablesIndex()
{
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
    return kSteps[pageTablesIndex()];
}

bool stepInScope(const SyncStep &step, int profile)
{
    if (profile < 0 || profile >= kProfiles)
        return unidentifiedRunsStep(step.mnemonic);
    return step.profiles.at(profile) == u'x';
}
