#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "control.h"
#include "faults.h"
#include "flash.h"
#include "options.h"
#include "output.h"
#include "transcript.h"
#include "unit.h"
#include "wire.h"

namespace varosim
{

// What the controller needs of the line it is served on: a pseudo-terminal, or a port
// inside the client's own process.
struct LineAccess {
    // The client's line settings now: baud (-1 unknown) and odd parity; false when they
    // cannot be read.
    std::function<bool(long &baud, bool &parodd)> settings;
    // Hands reply bytes to the line: the count taken (0 when it takes none for now), or -1
    // with the reason in error.
    std::function<long(const char *bytes, std::size_t count, std::string &error)> write;
    // The vanish fault: the line goes at once, without an answer.
    std::function<void()> vanish;
};

// The simulated controller, whatever the line: takes the bytes received into command lines,
// finds the unit they address and queues the replies, keeping the line's time when paced.
// It never waits: the line's owner hands it bytes, steps it and waits until timeoutUs().
class Controller
{
public:
    Controller(Options o, LineAccess line);

    // Units, faults, the flash image and the transcript; false with the reason in error and
    // the process exit code in exitCode (2 for a bad setting, 1 when a file cannot be opened).
    bool start(std::string &error, int &exitCode);
    // The start-up note; where names the line ("/dev/pts/3 (link /tmp/x)").
    void startUpNote(const std::string &where);

    // Bytes that have just arrived from the client.
    void receive(const char *bytes, std::size_t count);
    // Does what is due now: received bytes that have crossed, reply bytes to hand on.
    void step();
    // Microseconds until step() has something due, -1: nothing until more bytes arrive.
    int timeoutUs() const;
    // Whether the line took fewer reply bytes than were due, so its owner waits until it
    // takes more.
    bool wantsWrite() const { return out_.wantsWrite(); }

    // A control line: "fault FAULT", "fault clear", "quit".
    void control(const std::string &line) { control_.command(line); }
    bool quitRequested() const { return control_.quitRequested(); }
    // The vanish fault has ended the line; nothing more is taken or sent.
    bool vanished() const { return vanished_; }

    void note(const std::string &text) { transcript_.line(text); }
    // Notes the end and closes the transcript.
    void finish();

private:
    void vanish();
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
    LineAccess line_;
    Transcript transcript_;
    Faults faults_;
    std::vector<Unit> units_;
    int speed_ = 0;
    FlashFile flash_;
    Commands commands_;
    Output out_;
    ControlLines control_;
    bool vanished_ = false;

    // Received bytes still crossing the line, when paced.
    std::string rxPending_;
    WireClock rxClock_;

    std::string lineBuf_;
    bool lineOverflow_ = false;
    bool speedChanged_ = false;
};

} // namespace varosim
