// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// "Try 'PROGRAM --help' for more information.": the line after a mistake's.
std::string tryHelp(const std::string& program);

struct ProjectHeader;

// One of the program's own options: its names ("s" for -s, "size" for --size), the name of its
// value when it takes one ("WxH"), and what --help says of it.
struct CommandLineOption {
    std::vector<std::string> names;
    // Empty for a switch.
    std::string valueName = {};
    std::string description;
};

// What a program adds to the command line that every program has (--help, --version and Qt's
// own options).
struct CommandLineSyntax {
    // One line under the usage: what the program does.
    std::string summary;
    std::vector<CommandLineOption> options;
    // The help's last line: where to read more.
    std::string seeAlso;
};

// The command line, read before any window or display is needed. Qt's own options are accepted
// and left in place for the window's start, which hands them to Qt.
class CommandLine {
public:
    // A syntax that names an option twice, or one of the options every program has, is a fault
    // of the program: std::logic_error.
    CommandLine(const ProjectHeader& project, const CommandLineSyntax& syntax);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Returns the program's exit status when the command line was all there was to do: the help
    // or the version written to `out` (0), or a mistake in the arguments written to `err` in one
    // line, followed by the help (2). An option with a value given more than once is a mistake:
    // which value would be meant? Otherwise the program goes on with the options read.
    std::optional<int> read(int argc, const char* const argv[], std::ostream& out,
                            std::ostream& err);

    // The program's own options, once read, by any of their names. A value is the bytes given,
    // whatever their encoding.
    bool isSet(const std::string& name) const;
    std::string value(const std::string& name) const;
    // The names of the options read, in the order given and as often as given.
    std::vector<std::string> given() const;

    std::string help() const;

private:
    // The mistake of an option with a value given more than once, or nothing.
    std::string givenTwice() const;
    // Status 0 once what was written to `out` has reached its file; otherwise says why not on
    // `err`, status 1.
    int written(std::ostream& out, std::ostream& err) const;

    class Parser;
    std::unique_ptr<Parser> m_parser;
    std::string m_program;
    std::string m_version;
    CommandLineSyntax m_syntax;
};

} // namespace runtime
