#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tables.h"
#include "text.h"

namespace varosim
{

// How a parameter command names its channel.
enum class Chan { None, Zero, OneToFour, ZeroToFour };
enum class Kind { Value, Pair, ReadOnly, Action };

struct ParamDef {
    const char *mne;
    Chan chan;
    Kind kind;
    long lo, hi;   // range of the (first) value
    long lo2, hi2; // range of the second value of a pair
};

// The parameter command mne, or nullptr.
const ParamDef *findParam(std::string_view mne);

// Whether the parameter is stored (in use and in flash): not an action, not read-only.
bool isStored(const ParamDef &d);

// Key of the stored value: "mne", or "mne ch" for channels 1..4.
std::string paramKey(const ParamDef &d, int ch);

// What a unit stores: parameter values by key, in the form their read
// command answers, and the position tables.
struct Snapshot {
    std::map<std::string, std::string> params;
    Tables tables;
};

// All parameters at their defaults, the tables empty.
Snapshot factorySnapshot();

// The snapshot as the set commands that recreate it (flash file body).
Lines dumpSnapshot(const Snapshot &s);

} // namespace varosim
