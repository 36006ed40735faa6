/*
 * Stateless helpers that parse, split, trim and format command text; bad numbers come back as
 * nullopt instead of an exception.
 */
#include "text.h"

#include <cstdio>

namespace varosim
{

std::optional<long> parseInt(std::string_view s, long lo, long hi)
{
    std::size_t i = 0;
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        i = 1;
    }
    // Refuses an empty string and a lone sign.
    if (i >= s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot overflow on a long number. It also bars values
        // beyond 2^40, whatever hi allows.
        if (v > (1LL << 40))
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v < lo || v > hi)
        return std::nullopt;
    return static_cast<long>(v);
}

Args splitBlanks(const std::string &line)
{
    Args out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = line.find(' ', start);
        // The rest is added even when empty, so an empty line gives one empty field.
        if (p == std::string::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, p - start));
        start = p + 1;
    }
}

std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::string hex4(long v)
{
    char buf[16];
    // The mask keeps negative values to four digits: -1 gives "FFFF".
    std::snprintf(buf, sizeof buf, "%04lX", static_cast<unsigned long>(v) & 0xFFFFUL);
    return buf;
}

} // namespace varosim
