#include "wire.h"

#include <algorithm>

namespace varosim
{

void WireClock::schedule(std::size_t count, long baud, int64_t nowNs)
{
    // Each end is counted from the start of the run of bytes, so that rounding never adds up.
    const int64_t start = std::max(nowNs, lineFreeNs_);
    const int64_t bitsNs = kBitsPerCharacter * 1000000000;
    for (std::size_t k = 1; k <= count; ++k)
        ends_.push_back(start + static_cast<int64_t>(k) * bitsNs / baud);
    if (count > 0)
        lineFreeNs_ = ends_.back();
}

std::size_t WireClock::crossed(int64_t nowNs) const
{
    const auto firstLater = std::upper_bound(ends_.begin(), ends_.end(), nowNs);
    return static_cast<std::size_t>(firstLater - ends_.begin());
}

void WireClock::take(std::size_t count)
{
    ends_.erase(ends_.begin(),
                ends_.begin() + static_cast<std::ptrdiff_t>(std::min(count, ends_.size())));
}

void WireClock::clear()
{
    ends_.clear();
    lineFreeNs_ = 0;
}

} // namespace varosim
