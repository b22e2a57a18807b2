// SPDX-License-Identifier: MIT
#pragma once

// The standard dialogs, each modal over its window.

#include <functional>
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
    // takes the offered name's.
    std::vector<std::string> filters;
};

// The save dialog: the file the user chose, or none if they cancelled. The dialog asks before
// it lets them choose a file that exists.
std::optional<std::string> GetSaveFileName(const Form& owner, const SaveFileRequest& request);

enum class MessageKind { Information, Warning, Critical };

// A message the user acknowledges.
void MsgBox(const Form& owner, const std::string& title, const std::string& text, MessageKind kind);

// The print dialog for `printer`: false if the user cancelled.
bool ShowPrintDialog(const Form& owner, QPrinter& printer);

// For tests: answers the dialogs in the user's place. A dialog whose answer is given is not
// shown at all; an empty function lets that dialog be shown again.
struct DialogHooks {
    // The folder in the request is the one the dialog would open.
    std::function<std::optional<std::string>(const SaveFileRequest&, const std::string& folder)>
        saveFile;
    std::function<void(const std::string& text, MessageKind kind)> message;
    // Given the printer as the dialog would set it up; sets it as the user would.
    std::function<bool(QPrinter& printer)> print;
};
void setDialogHooks(DialogHooks answers);

} // namespace runtime
