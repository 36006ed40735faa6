#pragma once

#include <map>
#include <set>
#include <string>

namespace varosim
{

// Injected faults, from --fault or "fault ..." lines on stdin.
struct Faults {
    bool silence = false;
    bool noEol = false;
    bool crOnly = false;
    bool garbage = false;
    bool endless = false;
    // The line streams without pause from when the fault is set, whatever is sent.
    bool babble = false;
    long slowUs = 0;
    long otherId = -1;
    long vanishAfter = -1;
    long vanishCount = 0;
    // Cable wires that are broken, as input bits: 1 PT1, 2 LT1, 4 LT2; a broken wire reads 0.
    int brokenWires = 0;
    std::set<std::string> refuse;
    // Mnemonics whose commands are carried out without any reply.
    std::set<std::string> mute;
    std::map<std::string, std::string> replyOverride;
    // A ptr listing stops after this many entries, without its end marker; -1: off.
    long cutListing = -1;
    // One command of a mnemonic, the nth received from when the fault is set, answered
    // with text instead of being carried out; the fault is then spent.
    struct Nth {
        long n = 1;
        long seen = 0;
        std::string text;
    };
    std::map<std::string, Nth> nth;
};

// Adds the fault setting to f; false with a message in err when it is not valid.
bool parseFault(const std::string &setting, Faults &f, std::string &err);

} // namespace varosim
