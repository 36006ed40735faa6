#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varosim
{

using Lines = std::vector<std::string>;
using Args = std::vector<std::string>;

constexpr long kI32Min = INT32_MIN;
constexpr long kI32Max = INT32_MAX;

// Decimal integer with optional sign, nothing else; within [lo, hi].
std::optional<long> parseInt(std::string_view s, long lo, long hi);

// Split at every single blank: "a  b" gives an empty field, "a " a trailing one.
Args splitBlanks(const std::string &line);

// Without trailing CR, blanks and tabs.
std::string trimRight(std::string s);

// Four upper-case hex digits of the low 16 bits.
std::string hex4(long v);

} // namespace varosim
