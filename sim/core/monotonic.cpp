#include "monotonic.h"

#include <chrono>

namespace varosim
{

int64_t nowNs()
{
    // The steady clock is the system's monotonic clock (CLOCK_MONOTONIC on Linux), the
    // one the benchmarks read their own times from.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t nowUs()
{
    return nowNs() / 1000;
}

} // namespace varosim
