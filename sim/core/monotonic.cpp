#include "monotonic.h"

#include <ctime>

int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t sec = ts.tv_sec;
    const int64_t nsec = ts.tv_nsec;
    return sec * 1000000000 + nsec;
}

int64_t nowUs()
{
    return nowNs() / 1000;
}
