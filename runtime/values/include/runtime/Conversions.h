// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Text to numbers: surrounding blanks are allowed, anything else that is not a decimal number
// raises TypeMismatch; an integer out of the 16-bit range raises Overflow.
std::int16_t toInteger(std::string_view text);
double toDouble(std::string_view text);

// Numbers to text: whole numbers without decimals, others with at most seven significant digits.
std::string toText(std::int16_t value);
std::string toText(float value);

} // namespace runtime
