/*
 * Carries out the position table commands and returns their reply lines, or nullopt so that the
 * caller can try other commands. Arguments are checked before a table is touched, so an ERR reply
 * leaves the tables unchanged.
 */
#include "tables.h"

namespace varosim
{

namespace
{

// Index 0..3 of table "1".."4", or -1.
int tableIndex(const std::string &s)
{
    // parseInt() also takes a sign and leading zeros, so "+1" and "01" both mean index 0.
    const auto t = parseInt(s, 1, 4);
    return t ? static_cast<int>(*t) - 1 : -1;
}

} // namespace

std::optional<Lines> tableCommand(Tables &tables, const std::string &mne, const Args &a,
                                  long capacity,
                                  const std::function<void(const std::string &)> &note)
{
    const Lines ok{"OK"};
    const Lines err{"ERR"};
    if (mne == "ptc" || mne == "pte") {
        if (a.size() != 1)
            return err;
        const int t = tableIndex(a[0]);
        if (t < 0)
            return err;
        // pte leaves the tables as they are and only notes the event.
        if (mne == "ptc")
            tables[static_cast<std::size_t>(t)].clear();
        else
            note("table " + a[0] + " reloaded");
        return ok;
    }
    if (mne == "ptw") {
        if (a.size() != 2)
            return err;
        const int t = tableIndex(a[0]);
        const auto p = parseInt(a[1], kI32Min, kI32Max);
        if (t < 0 || !p)
            return err;
        auto &tab = tables[static_cast<std::size_t>(t)];
        // With a capacity of 90 the 91st ptw is refused.
        if (static_cast<long>(tab.size()) >= capacity) {
            note("table " + a[0] + " full");
            return err;
        }
        // Written back from the number, so "+007" is stored as "7".
        tab.push_back(std::to_string(*p));
        return ok;
    }
    if (mne == "ptr") {
        if (a.size() != 1)
            return err;
        const int t = tableIndex(a[0]);
        if (t < 0)
            return err;
        const auto &tab = tables[static_cast<std::size_t>(t)];
        if (tab.empty())
            return Lines{"No Data!"};
        // A copy, so that the end mark does not become a table entry.
        Lines listing = tab;
        listing.push_back("The End!");
        return listing;
    }
    if (mne == "ptg") {
        if (a.size() != 2)
            return err;
        const int t = tableIndex(a[0]);
        const auto k = parseInt(a[1], kI32Min, kI32Max);
        if (t < 0 || !k)
            return err;
        const auto &tab = tables[static_cast<std::size_t>(t)];
        // Checked apart from the parsing, because the replies differ: with three entries, 0 and 4
        // give H8001, while "x" gives ERR.
        if (*k < 1 || *k > static_cast<long>(tab.size()))
            return Lines{"H8001"};
        return Lines{tab[static_cast<std::size_t>(*k - 1)]};
    }
    return std::nullopt;
}

} // namespace varosim
