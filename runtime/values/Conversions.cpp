// SPDX-License-Identifier: MIT
#include "runtime/Conversions.h"

#include "runtime/RuntimeError.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace runtime {

namespace {

constexpr int SingleSignificantDigits = 7;

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A sign, digits with at most one decimal point (at least one digit), an optional exponent.
bool isDecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        return at - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digitsFrom(i) == 0) {
            return false;
        }
    }
    return i == text.size();
}

} // namespace

double toDouble(std::string_view text)
{
    const std::string number(trimmed(text));
    if (!isDecimalNumber(number)) {
        throw RuntimeError(ErrorNumber::TypeMismatch);
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) {
        throw RuntimeError(ErrorNumber::Overflow);
    }
    return value;
}

std::int16_t toInteger(std::string_view text)
{
    // Halves round to the even neighbour, as whole-number conversions of the run-time do.
    const double rounded = std::nearbyint(toDouble(text));
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        throw RuntimeError(ErrorNumber::Overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

std::string toText(std::int16_t value)
{
    return std::to_string(value);
}

std::string toText(float value)
{
    if (value == 0.0F) {
        return "0"; // never "-0"
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*G", SingleSignificantDigits,
                  static_cast<double>(value));
    return buffer;
}

} // namespace runtime
