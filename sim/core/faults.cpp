/*
 * Turns one fault setting, such as "silence" or "slow=500", into a change to the Faults record
 * that the controller consults. The name before the first '=' picks a branch, which checks the
 * value before it writes to f, so a refused setting leaves f as it was. Flags, mnemonic sets and
 * wire bits add up over several calls, while a repeated number, or a repeated text for the same
 * mnemonic, replaces the earlier one.
 */
#include "faults.h"

#include "text.h"

namespace varosim
{

bool parseFault(const std::string &setting, Faults &f, std::string &err)
{
    const auto eq = setting.find('=');
    const std::string name = setting.substr(0, eq);
    // Cut at the first '=', so a reply text may hold more of them.
    const std::string val = eq == std::string::npos ? std::string() : setting.substr(eq + 1);
    // Tells "silence=" from "silence", as val is empty for both; needNone() refuses the first.
    const bool hasVal = eq != std::string::npos;
    auto needNone = [&]() {
        if (hasVal)
            err = "fault '" + name + "' takes no value";
        return !hasVal;
    };
    if (name == "silence") {
        if (!needNone())
            return false;
        f.silence = true;
    } else if (name == "no-eol") {
        if (!needNone())
            return false;
        f.noEol = true;
        // no-eol and cr-only exclude each other, and the one set last holds.
        f.crOnly = false;
    } else if (name == "cr-only") {
        if (!needNone())
            return false;
        f.crOnly = true;
        f.noEol = false;
    } else if (name == "garbage") {
        if (!needNone())
            return false;
        f.garbage = true;
    } else if (name == "endless") {
        if (!needNone())
            return false;
        f.endless = true;
    } else if (name == "babble") {
        if (!needNone())
            return false;
        f.babble = true;
    } else if (name == "slow") {
        const auto v = parseInt(val, 0, 60000000);
        if (!v) {
            err = "slow=US needs microseconds 0..60000000";
            return false;
        }
        f.slowUs = *v;
    } else if (name == "refuse") {
        // The controller looks faults up by the command's first word, so a mnemonic with a blank
        // in it could not match.
        if (val.empty() || val.find(' ') != std::string::npos) {
            err = "refuse=MNE needs a mnemonic";
            return false;
        }
        f.refuse.insert(val);
    } else if (name == "mute") {
        if (val.empty() || val.find(' ') != std::string::npos) {
            err = "mute=MNE needs a mnemonic";
            return false;
        }
        f.mute.insert(val);
    } else if (name == "other-id") {
        const auto v = parseInt(val, 0, 99999999);
        if (!v) {
            err = "other-id=N needs a non-negative integer";
            return false;
        }
        f.otherId = *v;
    } else if (name == "vanish-after") {
        const auto v = parseInt(val, 1, kI32Max);
        if (!v) {
            err = "vanish-after=N needs N >= 1";
            return false;
        }
        f.vanishAfter = *v;
        // Setting the fault again starts the count anew.
        f.vanishCount = 0;
    } else if (name == "cut-listing") {
        const auto v = parseInt(val, 0, kI32Max);
        if (!v) {
            err = "cut-listing=N needs N >= 0";
            return false;
        }
        f.cutListing = *v;
    } else if (name == "refuse-nth" || name == "reply-nth") {
        // refuse-nth=MNE:N, reply-nth=MNE:N:TEXT
        const bool refuse = name == "refuse-nth";
        // For "ptg:3:RS485 Timeout" the first colon ends the mnemonic ptg, leaving "3:RS485
        // Timeout"; the next one splits that into count 3 and the text. Further colons stay in the
        // text. refuse-nth has no text part and keeps "ERR".
        const auto colon = val.find(':');
        std::string count = colon == std::string::npos ? std::string() : val.substr(colon + 1);
        std::string text = "ERR";
        if (!refuse) {
            const auto textColon = count.find(':');
            text = textColon == std::string::npos ? std::string() : count.substr(textColon + 1);
            count = textColon == std::string::npos ? std::string() : count.substr(0, textColon);
        }
        const auto n = parseInt(count, 1, kI32Max);
        if (colon == std::string::npos || colon == 0 || !n) {
            err = refuse ? "refuse-nth=MNE:N needs a mnemonic and N >= 1"
                         : "reply-nth=MNE:N:TEXT needs a mnemonic, N >= 1 and a colon";
            return false;
        }
        Faults::Nth nth;
        nth.n = *n;
        nth.text = text;
        // One such fault is held per mnemonic: a new one replaces an unspent one and counts from
        // 0.
        f.nth[val.substr(0, colon)] = nth;
    } else if (name == "broken-wire") {
        static const char *const kWires[] = {"PT1", "LT1", "LT2"};
        int bit = -1;
        for (int i = 0; i < 3; ++i)
            if (val == kWires[i])
                bit = i;
        if (bit < 0) {
            err = "broken-wire=WIRE needs PT1, LT1 or LT2";
            return false;
        }
        // LT1 is entry 1 and sets 1 << 1 = 2; the OR keeps wires that were broken earlier.
        f.brokenWires |= 1 << bit;
    } else if (name == "reply") {
        const auto colon = val.find(':');
        if (colon == std::string::npos || colon == 0) {
            err = "reply=MNE:TEXT needs a mnemonic and a colon";
            return false;
        }
        // The text may be empty or hold further colons, since the cut is at the first one.
        f.replyOverride[val.substr(0, colon)] = val.substr(colon + 1);
    } else {
        err = "unknown fault '" + setting + "'";
        return false;
    }
    return true;
}

} // namespace varosim
