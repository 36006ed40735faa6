/*
 * Describes the parameter commands in one table and derives from it the lookup, the storage keys,
 * the factory values and the dump. The order of the rows is the order of the dumped commands.
 * factorySnapshot() and dumpSnapshot() must walk the same stored rows and build keys with
 * paramKey(), because the dump reads with at(), which throws when a key is absent.
 */
#include "parameters.h"

namespace varosim
{

namespace
{

// Index and mask rows are range-checked; text rows take any 32-bit integer.
const ParamDef kParams[] = {
    {"si0", Chan::None, Kind::Value, 0, 3, 0, 0},
    {"ifp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"si1", Chan::None, Kind::Value, 0, 4, 0, 0},
    {"dir", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"isp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"abs", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"soe", Chan::Zero, Kind::Value, 0, 255, 0, 0},
    {"soi", Chan::Zero, Kind::Value, 0, 255, 0, 0},
    {"ptm", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"ptp", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ptj", Chan::None, Kind::Pair, 0, 4, 1, 89},
    {"ptd", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ple", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"plc", Chan::ZeroToFour, Kind::Action, 0, 0, 0, 0},
    {"pls", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ptl", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"pto", Chan::OneToFour, Kind::Value, 0, 15, 0, 0},
    {"lti", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"ifl", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"mul", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"div", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"drp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ltm", Chan::OneToFour, Kind::Value, 0, 9, 0, 0},
    {"ltd", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ltx", Chan::OneToFour, Kind::Value, 0, 30, 0, 0},
    {"lty", Chan::OneToFour, Kind::Value, 0, 30, 0, 0},
    {"lto", Chan::OneToFour, Kind::Value, 0, 15, 0, 0},
    {"lts", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"pts", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"od", Chan::None, Kind::Pair, kI32Min, kI32Max, kI32Min, kI32Max},
    {"dsw", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"rto", Chan::None, Kind::Pair, kI32Min, kI32Max, kI32Min, kI32Max},
    {"gsw", Chan::None, Kind::ReadOnly, 0, 0, 0, 0},
};

// Values are text in the form they are stored, a pair as two numbers with one blank between. ch
// matters only for pto and lto.
std::string defaultValue(std::string_view mne, int ch)
{
    if (mne == "ifp" || mne == "ifl")
        return "1000";
    if (mne == "soe")
        return "255";
    if (mne == "ptd")
        return "100";
    if (mne == "ltd")
        return "10";
    // One bit per channel: channels 1 to 4 give 1, 2, 4 and 8, within the 0..15 of these rows. ch
    // must be at least 1, as a negative shift is undefined; both rows are OneToFour, so
    // factorySnapshot() passes 1 to 4.
    if (mne == "pto" || mne == "lto")
        return std::to_string(1 << (ch - 1));
    if (mne == "mul" || mne == "div")
        return "1";
    if (mne == "dsw")
        return "8";
    // The second value of ptj starts at 1, so "0 0" would lie outside its range.
    if (mne == "ptj")
        return "0 1";
    if (mne == "od")
        return "0 0";
    if (mne == "rto")
        return "10 3";
    // 0 is within the range of the stored rows that get here. A new row whose range excludes 0, or
    // a new pair, needs its own branch above.
    return "0";
}

} // namespace

const ParamDef *findParam(std::string_view mne)
{
    // Exact, case-sensitive match. The result points into the constant table, so it stays valid
    // and nobody frees it.
    for (const auto &d : kParams)
        if (mne == d.mne)
            return &d;
    return nullptr;
}

bool isStored(const ParamDef &d)
{
    // In the table this leaves out plc and gsw, which therefore have no key in a snapshot.
    return d.kind != Kind::Action && d.kind != Kind::ReadOnly;
}

std::string paramKey(const ParamDef &d, int ch)
{
    // Channel 2 of ptd is stored as "ptd 2", but soe as plain "soe": ch is ignored for all other
    // channel kinds and is not range-checked here.
    if (d.chan == Chan::OneToFour)
        return std::string(d.mne) + " " + std::to_string(ch);
    return d.mne;
}

Snapshot factorySnapshot()
{
    Snapshot s;
    for (const auto &d : kParams) {
        if (!isStored(d))
            continue;
        if (d.chan == Chan::OneToFour) {
            for (int ch = 1; ch <= 4; ++ch)
                s.params[paramKey(d, ch)] = defaultValue(d.mne, ch);
        } else {
            // The 0 is only a filler, since paramKey() ignores it for these rows.
            s.params[paramKey(d, 0)] = defaultValue(d.mne, 0);
        }
    }
    return s;
}

Lines dumpSnapshot(const Snapshot &s)
{
    Lines out;
    for (const auto &d : kParams) {
        if (!isStored(d))
            continue;
        if (d.chan == Chan::OneToFour) {
            // The key already holds the channel: "pto 3" with the value "4" gives "pto 3 4".
            for (int ch = 1; ch <= 4; ++ch)
                out.push_back(paramKey(d, ch) + " " + s.params.at(paramKey(d, ch)));
        } else if (d.chan == Chan::Zero) {
            // The key lacks the channel, so the 0 is put back: "soe 0 255".
            out.push_back(std::string(d.mne) + " 0 " + s.params.at(paramKey(d, 0)));
        } else {
            out.push_back(std::string(d.mne) + " " + s.params.at(paramKey(d, 0)));
        }
    }
    for (std::size_t t = 0; t < s.tables.size(); ++t) {
        // Written for empty tables too, so that replaying the dump clears old entries before ptw
        // appends the new ones in their order.
        out.push_back("ptc " + std::to_string(t + 1));
        for (const auto &p : s.tables[t])
            out.push_back("ptw " + std::to_string(t + 1) + " " + p);
    }
    return out;
}

} // namespace varosim
