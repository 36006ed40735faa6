#pragma once

#include <functional>
#include <string>

#include "faults.h"
#include "transcript.h"

// Control lines on stdin: "fault ...", "fault clear" and "quit" (or "exit").
class StdinControl
{
public:
    // faultsCleared is called after "fault clear" has reset the faults.
    StdinControl(Faults &faults, Transcript &transcript, std::function<void()> faultsCleared);

    // Whether stdin is still to be read; end of input only stops reading it.
    bool watching() const { return open_; }
    void stopWatching() { open_ = false; }
    void onReadable();
    bool quitRequested() const { return quit_; }

private:
    void command(const std::string &raw);

    Faults &faults_;
    Transcript &transcript_;
    std::function<void()> faultsCleared_;
    bool open_ = true;
    bool quit_ = false;
    std::string buf_;
};
