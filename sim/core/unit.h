#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "parameters.h"

namespace varosim
{

// One simulated controller: on RS232 the device, on RS485 one unit on the bus.
struct Unit {
    int id = 1;
    std::string ident; // answer to idn and ver
    Snapshot cur;      // parameters and tables in use
    Snapshot flash;    // the flash image
    // The position is posBase at posT0 (monotonic microseconds), moving with --move.
    int64_t posBase = 0;
    int64_t posT0 = 0;
    // Forced output states, 0 Normal, 1 OFF, 2 ON; PT1..PT4 then LT1..LT4.
    std::array<int, 8> outputs{};
    std::array<int, 2> leds{};
    std::array<int, 2> doutEnables{};
    std::map<long, long> registers;
    long triggerFreq = 1000;
};

} // namespace varosim
