#pragma once

#include <cstdint>

namespace varosim
{

// Microseconds on the monotonic clock.
int64_t nowUs();
// Nanoseconds on the monotonic clock.
int64_t nowNs();

} // namespace varosim
