#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "faults.h"
#include "text.h"
#include "transcript.h"
#include "wire.h"

namespace varosim
{

// Replies on their way to the line: line ends, the faults that alter replies, and pacing.
// What the line does not take at once waits in a queue until pump() is called again.
class Output
{
public:
    // Hands bytes to the line: the count taken (0: none for now), or -1 with the reason.
    using Writer = std::function<long(const char *bytes, std::size_t count, std::string &error)>;

    Output(const Faults &faults, Transcript &transcript, bool stamp, Writer writer);

    // Speed index in use; paces the endless stream, and every byte when paced.
    void setSpeed(int speed) { speed_ = speed; }
    // Each byte is handed to the pty only once it would have crossed the line at the speed
    // in use when it was sent.
    void setPaced(bool paced) { paced_ = paced; }

    // Sends reply lines, each with "id " in front when id is given.
    void send(const Lines &lines, std::optional<long> id);
    void stopEndless();
    // Drops everything queued and any stream: the line has gone.
    void stopAll();
    // Writes what is due now.
    void pump();

    // Whether to wait for the master to become writable.
    bool wantsWrite() const { return wantWrite_; }
    // Microseconds until pump() has something due, -1: nothing.
    int pollTimeoutUs() const;

private:
    void queue(const std::string &bytes);
    void append(const std::string &bytes);
    void dropQueue();
    // The absolute time in ns at which pump() next has bytes to write, -1: none waiting.
    int64_t nextWriteNs() const;
    void startEndless();
    std::string randomGarbage();

    const Faults &faults_;
    Transcript &transcript_;
    bool stamp_;
    bool stampDue_ = false;
    bool paced_ = false;
    WireClock clock_;
    Writer writer_;
    int speed_ = 0;

    std::string outQ_;
    std::size_t outPos_ = 0;
    bool wantWrite_ = false;
    int64_t slowNext_ = 0;
    bool endlessActive_ = false;
    int64_t endlessNext_ = 0;
    long endlessBytes_ = 0;
    unsigned endlessCounter_ = 0;
    uint64_t rng_ = 0x9E3779B97F4A7C15ULL;
};

} // namespace varosim
