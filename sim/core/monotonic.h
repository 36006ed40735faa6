#pragma once

#include <cstdint>

// Microseconds on the monotonic clock.
int64_t nowUs();
// Nanoseconds on the monotonic clock.
int64_t nowNs();
