// SPDX-License-Identifier: MIT
#include "runtime/CommandLine.h"

#include "runtime/Application.h"
#include "runtime/Conversions.h"
#include "start/QtOptions.h"

#include <QCommandLineParser>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace runtime {

namespace {

constexpr int ExitSuccess = 0;
// A mistake in the arguments, as for most command-line programs.
constexpr int ExitUsage = 2;

// A style sheet or an icon far larger than any would be.
constexpr off_t LargestReadFile = off_t{1} << 20;
// Output that could not be written, as GNU programs tell it.
constexpr int ExitWriteError = 1;

const CommandLineOption Help{{"h", "help"}, "", "show this help and exit"};
const CommandLineOption Version{{"v", "version"}, "", "show the version and exit"};

// "-h, --help", "--size WxH": a letter takes one dash, a word two.
std::string spelled(const CommandLineOption& option)
{
    std::string text;
    for (const std::string& name : option.names) {
        text += (text.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
    }
    return option.valueName.empty() ? text : text + ' ' + option.valueName;
}

// One option a line, the descriptions in one column.
using Rows = std::vector<std::pair<std::string, std::string>>;

// A description's further lines start in its column.
std::string table(const Rows& rows, std::size_t width)
{
    std::string text;
    for (const auto& [names, description] : rows) {
        std::string lines = description;
        for (std::size_t at = lines.find('\n'); at != std::string::npos;
             at = lines.find('\n', at + 1)) {
            lines.insert(at + 1, width + 4, ' ');
        }
        text += "  " + names + std::string(width - names.size() + 2, ' ') + lines + '\n';
    }
    return text;
}

// Arguments are bytes, whatever their encoding: read as Latin-1, a character for each byte,
// they come back as the very bytes given, and a file's name is used exactly as it was typed.
QString asRead(const char* argument)
{
    return QString::fromLatin1(argument);
}

std::string asGiven(const QString& read)
{
    const QByteArray bytes = read.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Qt's messages read "Unknown option 'x'.": ours are lower case, with no full stop, and show
// what was given as a terminal can.
std::string asOurs(QString message)
{
    if (message.endsWith(u'.')) {
        message.chop(1);
    }
    if (!message.isEmpty()) {
        message[0] = message[0].toLower();
    }
    return printable(asGiven(message));
}

// Qt takes "-platform=xcb" for no option at all, and would go on without it.
std::string qtValueMisplaced(int argc, const char* const argv[])
{
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::optional<detail::OptionArgument> argument = detail::asOption(argv[i]);
        const detail::QtOption* option =
            argument && argument->attachedValue ? detail::findQtOption(argument->name) : nullptr;
        if (option != nullptr && !option->valueName.empty() && !option->valueAfterEquals) {
            std::string mistake("'");
            mistake += printable(argv[i]);
            mistake += "': Qt takes the value of -";
            mistake += option->name;
            return mistake + " as the next argument";
        }
    }
    return {};
}

// A file Qt reads whole as it starts: a named pipe would keep it waiting with no word, a device
// reading until memory runs out.
std::string unreadableFile(const detail::QtOption& option, const std::string& name)
{
    std::string given(1, '-');
    given += option.name;
    given += ": '";
    given += printable(name);
    given += '\'';
    struct stat file = {};
    if (stat(name.c_str(), &file) != 0) {
        return given + ": " + std::strerror(errno);
    }
    if (!S_ISREG(file.st_mode)) {
        return given + " is not a regular file";
    }
    if (file.st_size > LargestReadFile) {
        return given + " is larger than " + std::to_string(LargestReadFile >> 20) + " MiB";
    }
    return {};
}

// "--size", "-platform": as the help spells it.
std::string spelledName(const std::string& name, bool qts)
{
    return (qts || name.size() == 1 ? "-" : "--") + name;
}

} // namespace

std::string tryHelp(const std::string& program)
{
    return "Try '" + program + " --help' for more information.";
}

class CommandLine::Parser {
public:
    void add(const CommandLineOption& option)
    {
        QStringList names;
        for (const std::string& name : option.names) {
            names << QString::fromStdString(name);
        }
        add(QCommandLineOption(names, QString(), QString::fromStdString(option.valueName)));
    }

    // A name given twice is the program's own fault, found here: Qt would warn on stderr in
    // words of its own, which change between versions, before refusing it.
    void add(const QCommandLineOption& option)
    {
        const QStringList names = option.names();
        for (const QString& name : names) {
            if (m_names.contains(name)) {
                throw std::logic_error("the command line names the option " + name.toStdString() +
                                       " twice");
            }
        }
        if (!m_parser.addOption(option)) {
            throw std::logic_error("Qt refuses the command line's option " +
                                   names.join(QStringLiteral(", ")).toStdString());
        }
        for (const QString& name : names) {
            m_names.insert(name);
        }
    }

    QCommandLineParser& parser() { return m_parser; }

private:
    QCommandLineParser m_parser;
    QSet<QString> m_names;
};

CommandLine::CommandLine(const ProjectHeader& project, const CommandLineSyntax& syntax)
    : m_parser(std::make_unique<Parser>())
    , m_program(project.name())
    , m_version(project.version)
    , m_syntax(syntax)
{
    // Qt's options are words after a single dash: -platform is not -p -l -a ...
    m_parser->parser().setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser->add(Help);
    m_parser->add(Version);
    for (const CommandLineOption& option : syntax.options) {
        m_parser->add(option);
    }
    for (const detail::QtOption& option : detail::qtOptions()) {
        m_parser->add(QCommandLineOption(QString::fromUtf8(option.name), QString(),
                                         QString::fromUtf8(option.valueName)));
    }
}

CommandLine::~CommandLine() = default;

std::optional<int> CommandLine::read(int argc, const char* const argv[], std::ostream& out,
                                     std::ostream& err)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << asRead(argv[i]);
    }
    std::string mistake = qtValueMisplaced(argc, argv);
    if (mistake.empty() && !m_parser->parser().parse(arguments)) {
        mistake = asOurs(m_parser->parser().errorText());
    }
    if (mistake.empty() && !m_parser->parser().positionalArguments().isEmpty()) {
        mistake = "unexpected argument '" +
                  printable(asGiven(m_parser->parser().positionalArguments().constFirst())) + "'";
    }
    if (mistake.empty()) {
        mistake = givenTwice();
    }
    for (const detail::QtOption& option : detail::qtOptions()) {
        if (mistake.empty() && option.readsFile && isSet(std::string(option.name))) {
            mistake = unreadableFile(option, value(std::string(option.name)));
        }
    }
    if (!mistake.empty()) {
        err << m_program << ": " << mistake << '\n' << tryHelp(m_program) << '\n';
        return ExitUsage;
    }
    if (isSet("help")) {
        out << help();
        return written(out, err);
    }
    if (isSet("version")) {
        out << m_program << ' ' << m_version << '\n';
        return written(out, err);
    }
    return std::nullopt;
}

int CommandLine::written(std::ostream& out, std::ostream& err) const
{
    errno = 0;
    out.flush();
    bool whole = out.good();
    // The terminal's stream, closed too: some files tell of a failed write only then.
    if (whole && &out == &std::cout) {
        whole = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0;
    }
    if (whole) {
        return ExitSuccess;
    }
    const int error = errno;
    err << m_program << ": write error" << (error != 0 ? ": " : "")
        << (error != 0 ? std::strerror(error) : "") << '\n';
    return ExitWriteError;
}

bool CommandLine::isSet(const std::string& name) const
{
    return m_parser->parser().isSet(QString::fromStdString(name));
}

std::string CommandLine::value(const std::string& name) const
{
    return asGiven(m_parser->parser().value(QString::fromStdString(name)));
}

std::string CommandLine::givenTwice() const
{
    // Every name the arguments gave, in their order, once for each time.
    const QStringList given = m_parser->parser().optionNames();
    const auto times = [&](const auto& names) {
        qsizetype count = 0;
        for (const auto& name : names) {
            count +=
                given.count(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
        return count;
    };
    // A switch given again says the same again; a value given again says something else.
    for (const CommandLineOption& option : m_syntax.options) {
        if (!option.valueName.empty() && times(option.names) > 1) {
            return "option '" + spelledName(option.names.back(), false) + "' given more than once";
        }
    }
    for (const detail::QtOption& option : detail::qtOptions()) {
        if (!option.valueName.empty() && times(std::vector{option.name}) > 1) {
            return "option '" + spelledName(std::string(option.name), true) +
                   "' given more than once";
        }
    }
    return {};
}

std::vector<std::string> CommandLine::given() const
{
    std::vector<std::string> names;
    const QStringList read = m_parser->parser().optionNames();
    for (const QString& name : read) {
        names.push_back(name.toStdString());
    }
    return names;
}

std::string CommandLine::help() const
{
    Rows ours;
    for (const CommandLineOption& option : {Help, Version}) {
        ours.emplace_back(spelled(option), option.description);
    }
    for (const CommandLineOption& option : m_syntax.options) {
        ours.emplace_back(spelled(option), option.description);
    }
    Rows qts;
    for (const detail::QtOption& option : detail::qtOptions()) {
        if (option.description.empty()) {
            continue;
        }
        std::string names = '-' + std::string(option.name);
        if (!option.valueName.empty()) {
            names += ' ' + std::string(option.valueName);
        }
        qts.emplace_back(names, option.description);
    }
    std::size_t width = 0;
    for (const Rows* rows : {&ours, &qts}) {
        for (const auto& row : *rows) {
            width = std::max(width, row.first.size());
        }
    }
    return "Usage: " + m_program + " [OPTION]...\n" + m_syntax.summary + "\n\nOptions:\n" +
           table(ours, width) + "\nQt's options, as Qt documents them:\n" + table(qts, width) +
           '\n' + m_syntax.seeAlso + '\n';
}

} // namespace runtime
