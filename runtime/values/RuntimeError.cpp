// SPDX-License-Identifier: MIT
#include "runtime/RuntimeError.h"

namespace runtime {

// Pairs an error number with a text in one exception and words it for display. An error made from
// a number alone takes its text from describe; one made with a message keeps that instead, and
// report and sentence build on what() either way.
std::string describe(ErrorNumber number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall:
        return "Invalid procedure call or argument";
    case ErrorNumber::Overflow:
        return "Overflow";
    case ErrorNumber::OutOfMemory:
        return "Out of memory";
    case ErrorNumber::TypeMismatch:
        return "Type mismatch";
    case ErrorNumber::InternalError:
        return "Internal error";
    case ErrorNumber::BadFileName:
        return "Bad file name or number";
    case ErrorNumber::PathFileAccessError:
        return "Path/File access error";
    case ErrorNumber::ElementMissing:
        return "Control array element doesn't exist";
    case ErrorNumber::InvalidPropertyValue:
        return "Invalid property value";
    }
    // Reached by a number without a case above, such as 1000 cast to ErrorNumber.
    return "Application-defined error";
}

RuntimeError::RuntimeError(ErrorNumber number)
    : RuntimeError(number, describe(number))
{
}

RuntimeError::RuntimeError(ErrorNumber number, const std::string& message)
    : std::runtime_error(message)
    , m_number(number)
{
}

std::string RuntimeError::report() const
{
    return "Run-time error '" + std::to_string(static_cast<int>(m_number)) + "':\n\n" + what();
}

std::string RuntimeError::sentence() const
{
    // The run-time's own texts are written for a message box, without a full stop.
    std::string text = what();
    // A message already ending in a full stop stays as it is; an empty one becomes ".".
    if (!text.ends_with('.')) {
        text += '.';
    }
    return text;
}

} // namespace runtime
