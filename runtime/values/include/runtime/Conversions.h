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

// Text of any bytes (a file's name, an argument) as a terminal and a message box show it
// safely: UTF-8 as it is, but a byte that is not UTF-8 as \xHH, a control character or one
// that turns the direction of text as \xHH or \uHHHH, and a backslash as \\.
std::string printable(std::string_view bytes);

} // namespace runtime
