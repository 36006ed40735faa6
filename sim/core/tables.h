#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text.h"

namespace varosim
{

// The four position tables of a unit; entries in canonical decimal form.
using Table = std::vector<std::string>;
using Tables = std::array<Table, 4>;

// ptc, pte, ptw, ptr and ptg on the tables, a table holding at most capacity
// entries.  note receives events for the transcript.  nullopt: mne is not a
// table command.
std::optional<Lines> tableCommand(Tables &tables, const std::string &mne, const Args &a,
                                  long capacity,
                                  const std::function<void(const std::string &)> &note);

} // namespace varosim
