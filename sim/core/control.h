#pragma once

#include <functional>
#include <string>

#include "faults.h"
#include "transcript.h"

namespace varosim
{

// Control lines, from the simulator's standard input or its owner's code: "fault ...",
// "fault clear" and "quit" (or "exit").
class ControlLines
{
public:
    // faultsCleared is called after "fault clear" has reset the faults.
    ControlLines(Faults &faults, Transcript &transcript, std::function<void()> faultsCleared);

    void command(const std::string &raw);
    bool quitRequested() const { return quit_; }

private:
    Faults &faults_;
    Transcript &transcript_;
    std::function<void()> faultsCleared_;
    bool quit_ = false;
};

} // namespace varosim
