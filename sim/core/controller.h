#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "control.h"
#include "faults.h"
#include "flash.h"
#include "options.h"
#include "output.h"
#include "pty.h"
#include "transcript.h"
#include "unit.h"
#include "wire.h"

// The simulated controller: receives command lines on the pty, finds the unit
// they address and sends the replies, until a signal or "quit".
class Simulator
{
public:
    explicit Simulator(Options o);

    // The process exit code.
    int run();

private:
    [[noreturn]] void vanish();
    void startUpNote();
    void loop();

    void onMasterReadable();
    // Takes the bytes received, checked against the line settings, into command lines.
    void consume(const char *buf, std::size_t total);
    // When paced: hands on the received bytes that have crossed the line by now.
    void consumeCrossed();
    // When paced: microseconds until the next received line end has crossed, -1: none.
    int receiveTimeoutUs() const;
    void handleLine(const std::string &line);
    // The reply text of a refuse-nth or reply-nth fault that this command meets.
    std::optional<std::string> nthFault(const std::string &mne);
    // A ptr listing under the cut-listing fault: its first entries, no end marker.
    void cutListing(Lines &lines);
    void rejectLongLine(const std::string &line);
    void changeSpeed(int speed);

    Options opt_;
    Transcript transcript_;
    Faults faults_;
    std::vector<Unit> units_;
    int speed_ = 0;
    Pty pty_;
    FlashFile flash_;
    Commands commands_;
    Output out_;
    StdinControl control_;
    int signalFd_ = -1;

    // Received bytes still crossing the line, when paced.
    std::string rxPending_;
    WireClock rxClock_;

    std::string lineBuf_;
    bool lineOverflow_ = false;
    bool speedChanged_ = false;
};
