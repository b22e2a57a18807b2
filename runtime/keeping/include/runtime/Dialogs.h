// SPDX-License-Identifier: MIT
#pragma once

// The standard dialogs, each modal over its window.

#include <optional>
#include <string>
#include <utility>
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

struct AboutRequest {
    std::string name;
    // What the program does, in a sentence.
    std::string summary;
    // Each key, or keys, and what it does, in the order shown.
    std::vector<std::pair<std::string, std::string>> keys;
    std::string licence;
    // Where the manual is, as the user would ask for it ("man zorvanti").
    std::string manual;
};

// The program's About box: its name and version, what it does, its keys in a table, its
// licence and where its manual is; the user closes it.
void AboutBox(const Form& owner, const AboutRequest& request);

// The print dialog for `printer`: false if the user cancelled.
bool ShowPrintDialog(const Form& owner, QPrinter& printer);

} // namespace runtime
