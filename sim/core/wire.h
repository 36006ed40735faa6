#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace varosim
{

// A character on the line is 11 bits: start bit, 8 data bits, odd parity, stop bit.
constexpr int64_t kBitsPerCharacter = 11;

// When each byte of one direction of the line has crossed it: a byte ends one character
// time after the byte before it, or one character time after it was handed over when the
// line was idle. A receiver has a byte only once its stop bit is through.
class WireClock
{
public:
    // Schedules count bytes handed over at nowNs, at baud.
    void schedule(std::size_t count, long baud, int64_t nowNs);
    // How many of the scheduled bytes have crossed by nowNs.
    std::size_t crossed(int64_t nowNs) const;
    // The end time of scheduled byte index (0: the first not yet taken).
    int64_t endOf(std::size_t index) const { return ends_[index]; }
    // The first count bytes have been taken.
    void take(std::size_t count);
    // The bytes not yet taken are dropped; the line is idle from now on.
    void clear();

private:
    std::deque<int64_t> ends_;
    int64_t lineFreeNs_ = 0;
};

} // namespace varosim
