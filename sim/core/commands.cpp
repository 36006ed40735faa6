/*
 * Carries out one simulator command on a unit by offering it to a fixed chain of handlers. A
 * handler returns an empty optional for a mnemonic it does not know, so the next one is tried; a
 * reply, ERR included, ends the chain. Parameters come last, looked up with findParam. Parameters
 * and tables live in u.cur, which fsp copies to u.flash and flp copies back, while forced outputs,
 * registers and the position base sit directly on the unit. Faults and the transcript are held by
 * reference and must outlive this object.
 */
#include "commands.h"

#include <utility>

#include "monotonic.h"
#include "speeds.h"
#include "tables.h"

namespace varosim
{

namespace
{

const Reply kOk{{"OK"}, -1};
const Reply kErr{{"ERR"}, -1};

} // namespace

Commands::Commands(CommandSettings settings, const Faults &faults, Transcript &transcript,
                   std::function<void()> flashStored)
    : settings_(settings), faults_(faults), transcript_(transcript),
      flashStored_(std::move(flashStored))
{
}

void Commands::note(const Unit &u, const std::string &text)
{
    transcript_.line("# unit " + std::to_string(u.id) + ": " + text);
}

Reply Commands::execute(Unit &u, const std::string &mne, const Args &a)
{
    for (const auto &s : a)
        if (s.empty())
            return kErr; // double or trailing blank, or a missing value
    if (auto r = identification(u, mne, a))
        return *r;
    if (auto r = positionCommand(u, mne, a))
        return *r;
    if (auto r = flashCommand(u, mne, a))
        return *r;
    const auto tableNote = [&](const std::string &text) { note(u, text); };
    if (auto lines = tableCommand(u.cur.tables, mne, a, settings_.tableMax, tableNote))
        return {std::move(*lines), -1};
    if (auto r = engineering(u, mne, a))
        return *r;
    if (auto r = registerCommand(u, mne, a))
        return *r;
    if (const ParamDef *d = findParam(mne))
        return parameter(u, *d, a);
    return kErr;
}

std::optional<Reply> Commands::identification(const Unit &u, const std::string &mne,
                                              const Args &a) const
{
    if (mne == "idn" || mne == "ver")
        return a.empty() ? Reply{{u.ident}, -1} : kErr;
    if (mne == "typ")
        return kOk;
    if (mne == "sum") {
        if (a.size() != 1)
            return kErr;
        // k is an index, so the highest one accepted is kSpeedCount - 1. No speed changes here:
        // the Reply carries k beside the text, and the switch is left to whoever takes it.
        const auto k = parseInt(a[0], 0, kSpeedCount - 1);
        if (!k)
            return kErr;
        return Reply{{"UART Change Done"}, static_cast<int>(*k)};
    }
    return std::nullopt;
}

std::optional<Reply> Commands::positionCommand(Unit &u, const std::string &mne, const Args &a) const
{
    if (mne == "gp")
        return a.empty() ? Reply{{std::to_string(position(u))}, -1} : kErr;
    if (mne == "rsp") {
        if (a.size() != 1)
            return kErr;
        const auto v = parseInt(a[0], kI32Min, kI32Max);
        if (!v)
            return kErr;
        // Base and start time are set together, since position() adds the movement since posT0 to
        // posBase; an old posT0 would add movement from before the reset.
        u.posBase = *v;
        u.posT0 = nowUs();
        return kOk;
    }
    return std::nullopt;
}

std::optional<Reply> Commands::flashCommand(Unit &u, const std::string &mne, const Args &a)
{
    if (mne != "fac" && mne != "fsp" && mne != "flp")
        return std::nullopt;
    if (!a.empty())
        return kErr;
    if (mne == "fac") {
        // Only the working copy changes: u.flash keeps its contents until fsp, so flp after fac
        // brings the stored settings back.
        u.cur = factorySnapshot();
        note(u, "factory defaults (parameters and tables)");
    } else if (mne == "fsp") {
        u.flash = u.cur;
        flashStored_();
        note(u, "parameters and tables stored to flash");
    } else {
        u.cur = u.flash;
        note(u, "parameters and tables loaded from flash");
    }
    return kOk;
}

// Forced states s = 0 Normal, 1 OFF, 2 ON; pulses and virtual triggers are
// only noted.
std::optional<Reply> Commands::engineering(Unit &u, const std::string &mne, const Args &a)
{
    if (mne == "eps" || mne == "els" || mne == "eds" || mne == "ecs") {
        const bool out = mne == "eps" || mne == "els";
        if (a.empty() || a.size() > 2)
            return kErr;
        const auto n = parseInt(a[0], 1, out ? 4 : 2);
        if (!n)
            return kErr;
        // state points into the unit, so one read and one set below serve all four mnemonics. eps
        // 1 to 4 use outputs 0 to 3 and els 1 to 4 use 4 to 7: els 2 gives index 2 + 3 = 5.
        int *state = nullptr;
        if (mne == "eps")
            state = &u.outputs[static_cast<std::size_t>(*n - 1)];
        else if (mne == "els")
            state = &u.outputs[static_cast<std::size_t>(*n + 3)];
        else if (mne == "eds")
            state = &u.leds[static_cast<std::size_t>(*n - 1)];
        else
            state = &u.doutEnables[static_cast<std::size_t>(*n - 1)];
        if (a.size() == 1)
            return Reply{{std::to_string(*state)}, -1};
        const auto s = parseInt(a[1], 0, 2);
        if (!s)
            return kErr;
        *state = static_cast<int>(*s);
        return kOk;
    }
    if (mne == "epp" || mne == "elp") {
        if (a.size() != 1 || !parseInt(a[0], 1, 4))
            return kErr;
        note(u, std::string("pulse on ") + (mne == "epp" ? "PT" : "LT") + a[0]);
        return kOk;
    }
    if (mne == "etf") {
        if (a.size() != 1)
            return kErr;
        const auto f = parseInt(a[0], 0, kI32Max);
        if (!f)
            return kErr;
        u.triggerFreq = *f;
        return kOk;
    }
    if (mne == "elc") {
        if (a.size() != 2 || !parseInt(a[0], 1, 4))
            return kErr;
        const auto c = parseInt(a[1], 0, 65535);
        if (!c)
            return kErr;
        // The rate is the one held in triggerFreq, which etf sets, so etf has to come before elc
        // to have an effect on the note.
        note(u, "burst of " + a[1] + " virtual triggers on LT" + a[0] + " at " +
                    std::to_string(u.triggerFreq) + " Hz");
        return kOk;
    }
    return std::nullopt;
}

// The register interface drives the same eight outputs as the engineering
// commands.
std::optional<Reply> Commands::registerCommand(Unit &u, const std::string &mne, const Args &a) const
{
    if (mne == "cw") {
        if (a.size() != 2)
            return kErr;
        const auto r = parseInt(a[0], 0, 255);
        const auto s = parseInt(a[1], 0, 65535);
        if (!r || !s)
            return kErr;
        if (*r >= 128 && *r <= 135) {
            // 128 PT1, 129 LT1, 130 PT2, 131 LT2, ...; s = 0 Normal, 2 OFF, 3 ON
            if (*s != 0 && *s != 2 && *s != 3)
                return kErr;
            // Even offsets are PT and odd ones LT: register 131 gives k = 3, and 3 / 2 = 1 plus 4
            // is index 5, the same output as els 2. s then moves to the engineering scale, 2
            // becoming 1 (OFF) and 3 becoming 2 (ON).
            const long k = *r - 128;
            const std::size_t idx = static_cast<std::size_t>(k / 2 + (k % 2 ? 4 : 0));
            u.outputs[idx] = *s == 0 ? 0 : (*s == 2 ? 1 : 2);
        }
        // s is stored as written, so after "cw 131 3" the register holds 3 while els 2 reads 2.
        u.registers[*r] = *s;
        return kOk;
    }
    if (mne == "cr") {
        if (a.size() != 1)
            return kErr;
        const auto r = parseInt(a[0], 0, 255);
        if (!r)
            return kErr;
        // Register 254 is computed, so a value cw stored there is not returned. Bit 3 is always
        // set: with the cable intact and PT1 and LT2 forced ON the result is 8 + 1 + 4 = 13.
        if (*r == 254)
            return Reply{{hex4(8 + cableInputs(u))}, -1};
        const auto it = u.registers.find(*r);
        return Reply{{hex4(it == u.registers.end() ? 0 : it->second)}, -1};
    }
    return std::nullopt;
}

// Takes the channel off the front of the arguments, so that rest alone decides: for a value or a
// pair, nothing left reads and the right number of arguments sets. The channel and d form the key
// into u.cur.params; at() throws for a missing key, so a snapshot must hold an entry for each
// readable parameter and channel.
Reply Commands::parameter(Unit &u, const ParamDef &d, const Args &a)
{
    int ch = 0;
    Args rest;
    switch (d.chan) {
    case Chan::None:
        rest = a;
        break;
    case Chan::Zero:
        // "soe" / "soe 0" read, "soe 0 v" set (the backup writer reads without the channel).
        if (!a.empty()) {
            if (!parseInt(a[0], 0, 0))
                return kErr;
            rest.assign(a.begin() + 1, a.end());
        }
        break;
    case Chan::OneToFour:
    case Chan::ZeroToFour: {
        if (a.empty())
            return kErr;
        const auto c = parseInt(a[0], d.chan == Chan::OneToFour ? 1 : 0, 4);
        if (!c)
            return kErr;
        ch = static_cast<int>(*c);
        rest.assign(a.begin() + 1, a.end());
        break;
    }
    }
    const std::string key = paramKey(d, ch);
    switch (d.kind) {
    case Kind::Action:
        if (!rest.empty())
            return kErr;
        note(u, std::string(d.mne) + " " + std::to_string(ch) + " done");
        return kOk;
    case Kind::ReadOnly:
        if (!rest.empty())
            return kErr;
        return {{std::to_string(u.id)}, -1}; // gsw: the DIP switch holds the unit's ID
    case Kind::Value: {
        if (rest.empty())
            return {{u.cur.params.at(key)}, -1};
        if (rest.size() != 1)
            return kErr;
        const auto v = parseInt(rest[0], d.lo, d.hi);
        if (!v)
            return kErr;
        // position(u) has to run before params changes, because it needs the old direction. After
        // 2 s forward at 1000 Hz from 0 it gives 2000, and counting goes back from there; with the
        // old base and time it would jump to -2000.
        if (std::string_view(d.mne) == "dir") {
            // The position keeps its value; only the direction of counting changes.
            u.posBase = position(u);
            u.posT0 = nowUs();
        }
        // Stored as the number's own decimal text, not as typed, which lets position() compare dir
        // with "1".
        u.cur.params[key] = std::to_string(*v);
        return kOk;
    }
    case Kind::Pair: {
        if (rest.empty())
            return {{u.cur.params.at(key)}, -1};
        if (rest.size() != 2)
            return kErr;
        const auto v1 = parseInt(rest[0], d.lo, d.hi);
        const auto v2 = parseInt(rest[1], d.lo2, d.hi2);
        // Both values are checked before either is stored, so a bad second one leaves the pair as
        // it was.
        if (!v1 || !v2)
            return kErr;
        u.cur.params[key] = std::to_string(*v1) + " " + std::to_string(*v2);
        return kOk;
    }
    }
    return kErr;
}

int64_t Commands::position(const Unit &u) const
{
    if (settings_.moveHz == 0)
        return u.posBase;
    const bool reverse = u.cur.params.at("dir") == "1";
    const int64_t dt = nowUs() - u.posT0;
    // Multiplied before the division so that parts of a second count: 1000 Hz for 2500000 us gives
    // 2500, where dividing first would give 2000.
    const int64_t delta = settings_.moveHz * dt / 1000000;
    return u.posBase + (reverse ? -delta : delta);
}

int Commands::cableInputs(const Unit &u) const
{
    if (!settings_.cable)
        return 0;
    // The test cable loops PT1, LT1 and LT2 of Output1 back to the input:
    // bit 0 PT1, bit 1 LT1, bit 2 LT2.  An output reads 1 only
    // while it is forced ON; Normal outputs are idle (low) in the simulation.
    int v = 0;
    if (u.outputs[0] == 2)
        v |= 1;
    if (u.outputs[4] == 2)
        v |= 2;
    if (u.outputs[5] == 2)
        v |= 4;
    // A broken wire reads 0 whatever its output does: with PT1 and LT2 ON v is 5, and a mask of 4
    // leaves 1.
    return v & ~faults_.brokenWires;
}

} // namespace varosim
