// SPDX-License-Identifier: MIT
#include "runtime/Conversions.h"

#include "runtime/RuntimeError.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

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

// The length of the UTF-8 sequence at the start of `bytes` and the character it encodes, or
// nothing where it is not one: overlong forms and surrogates are not UTF-8 either.
std::optional<std::pair<std::size_t, char32_t>> utf8At(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return std::pair<std::size_t, char32_t>(1, lead);
    }
    std::size_t length = 0;
    char32_t character = 0;
    // The range the second byte must lie in, which rules out what is overlong or beyond Unicode.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return std::nullopt;
        }
        character = character << 6 | (byte(i) & 0x3Fu);
    }
    return std::pair(length, character);
}

// Characters that would act rather than show: controls, and those that turn the direction of
// the text after them, which could make a name look like another.
bool acts(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x200E ||
           character == 0x200F || (character >= 0x202A && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069);
}

} // namespace

std::string printable(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    char escape[16];
    while (!bytes.empty()) {
        const auto found = utf8At(bytes);
        if (!found) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[0]));
            shown += escape;
            bytes.remove_prefix(1);
            continue;
        }
        const auto [length, character] = *found;
        if (character == '\\') {
            shown += "\\\\";
        } else if (acts(character)) {
            std::snprintf(escape, sizeof escape, character < 0x100 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned int>(character));
            shown += escape;
        } else {
            shown.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return shown;
}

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
