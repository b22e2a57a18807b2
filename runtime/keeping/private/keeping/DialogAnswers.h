// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Dialogs.h"

#include <functional>
#include <optional>
#include <string>

class QPrinter;

namespace runtime::detail {

// The standard dialogs' answers in the user's place, set by tests through runtime::testing: a
// dialog with an answer is not shown. A test's session starts and ends with none.
struct DialogAnswers {
    std::function<std::optional<std::string>(const SaveFileRequest&, const std::string& folder)>
        saveFile;
    std::function<void(const std::string& text, MessageKind kind)> message;
    std::function<bool(QPrinter& printer)> print;
};

DialogAnswers& dialogAnswers();

} // namespace runtime::detail
