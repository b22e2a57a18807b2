// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// The run-time's errors, numbered as the window's code expects to meet them.
enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    TypeMismatch = 13,
    InternalError = 51,
    BadFileName = 52,
    PathFileAccessError = 75,
    ElementMissing = 340,
    InvalidPropertyValue = 380,
};

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(ErrorNumber number);
    RuntimeError(ErrorNumber number, const std::string& message);

    ErrorNumber number() const { return m_number; }
    // "Run-time error '380': Invalid property value", as the end-of-program message shows it.
    std::string report() const;
    // The message as one sentence on a line of the terminal: "Out of memory.".
    std::string sentence() const;

private:
    ErrorNumber m_number;
};

std::string describe(ErrorNumber number);

} // namespace runtime
