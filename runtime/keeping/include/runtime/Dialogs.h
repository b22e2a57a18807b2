// SPDX-License-Identifier: MIT
#pragma once

// The standard dialogs, each modal over its window.

#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace runtime {

class Form;

struct SaveFileRequest {
    std::string title;
    // The name offered, in the folder the user last saved into.
    std::string name;
    // As "PNG image (*.png)", the first one chosen at first. A name typed without an extension
    // takes the chosen filter's first; one with an extension keeps it.
    std::vector<std::string> filters;
};

// The save dialog: the file the user chose, as the system's name of it (bytes in the locale's
// encoding), or none if they cancelled. The dialog asks before it lets them choose a file that
// exists.
std::optional<std::string> GetSaveFileName(const Form& owner, const SaveFileRequest& request);

enum class MessageKind { Information, Warning, Critical };

// A message the user acknowledges.
void MsgBox(const Form& owner, const std::string& title, const std::string& text, MessageKind kind);

// The print dialog for `printer`: false if the user cancelled.
bool ShowPrintDialog(const Form& owner, QPrinter& printer);

} // namespace runtime
