#pragma once

#include <array>

namespace varosim
{

// Speed indices 0..4 as used by "sum k" and --speed.
constexpr int kSpeedCount = 5;
constexpr std::array<long, kSpeedCount> kBauds = {9600, 19200, 38400, 57600, 115200};

} // namespace varosim
