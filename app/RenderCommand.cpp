// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "form/Form1.h"
#include "runtime/Picture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace app {

namespace {

const QString Render = QStringLiteral("render");
const QString Size = QStringLiteral("size");
const QString Spacing = QStringLiteral("spacing");
const QString Unit = QStringLiteral("unit");
const QString Thickness = QStringLiteral("thickness");
const QString Style = QStringLiteral("style");
const QString LineColour = QStringLiteral("line-colour");
const QString Background = QStringLiteral("background");

// Each side of the canvas: a picture of 8192 × 8192 pixels takes 256 MiB, and the window holds
// it twice.
constexpr int LargestSide = 8192;

const QList<QCommandLineOption>& renderOptions()
{
    static const QList<QCommandLineOption> options{
        {Render, "Writes the grid's picture to FILE (.png, .svg or .pdf); no window opens.",
         "FILE"},
        {Size, "The canvas's interior in pixels, as 1920x1080.", "WIDTHxHEIGHT"},
        {Spacing, "The grid's spacing, in its unit.", "N"},
        {Unit, "The spacing's unit: px or mm.", "UNIT"},
        {Thickness, "The lines' thickness in pixels.", "N"},
        {Style, "solid or dotted lines.", "STYLE"},
        {{LineColour, QStringLiteral("line-color")},
         "The lines' colour: a palette index or #rrggbb.",
         "COLOUR"},
        {Background, "The background: a palette index or #rrggbb.", "COLOUR"},
    };
    return options;
}

// A value the command line gives that the picture cannot take: `option` and what it takes.
struct BadValue {
    QString message;
};

[[noreturn]] void refuse(const QString& option, const QString& value, const QString& takes)
{
    throw BadValue{QStringLiteral("--%1: \"%2\" is not %3").arg(option, value, takes)};
}

int wholeNumber(const QString& option, const QString& value, int low, int high,
                const QString& takes)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < low || number > high) {
        refuse(option, value, takes);
    }
    return number;
}

QString fromTo(int low, int high)
{
    return QStringLiteral("a whole number from %1 to %2").arg(low).arg(high);
}

form::GridChoice::Size sizeFrom(const QString& value)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(value);
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (!match.hasMatch() || std::min(width, height) < 1 || std::max(width, height) > LargestSide) {
        refuse(Size, value,
               QStringLiteral("WIDTHxHEIGHT, each a whole number from 1 to %1").arg(LargestSide));
    }
    return {width, height};
}

// `no` or `yes`, as a flag.
bool eitherOf(const QString& option, const QString& value, const QString& no, const QString& yes)
{
    if (value != no && value != yes) {
        refuse(option, value, no + " or " + yes);
    }
    return value == yes;
}

// The window's swatches by their index, or a colour written out.
runtime::ColorValue colourFrom(const QString& option, const QString& value,
                               const form::Form1& window)
{
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (const runtime::PictureBox* swatch : window.Pic) {
        first = std::min(first, *swatch->Index());
        last = std::max(last, *swatch->Index());
    }
    const QString takes =
        QStringLiteral("a palette index from %1 to %2, or #rrggbb").arg(first).arg(last);
    if (value.startsWith('#')) {
        bool ok = false;
        const uint rgb = value.mid(1).toUInt(&ok, 16);
        if (value.size() != 7 || !ok) {
            refuse(option, value, takes);
        }
        return runtime::RGB(static_cast<int>(rgb >> 16 & 0xFFu), static_cast<int>(rgb >> 8 & 0xFFu),
                            static_cast<int>(rgb & 0xFFu));
    }
    return window.Pic[wholeNumber(option, value, first, last, takes)].BackColor();
}

// What the command line asks of the window, within what its controls offer.
form::GridChoice choiceFrom(const QCommandLineParser& parser, const form::Form1& window)
{
    form::GridChoice choice;
    if (parser.isSet(Size)) {
        choice.interior = sizeFrom(parser.value(Size));
    }
    if (parser.isSet(Spacing)) {
        const int low = window.HScroll1.Min();
        const int high = window.HScroll1.Max();
        choice.spacing = static_cast<std::int16_t>(
            wholeNumber(Spacing, parser.value(Spacing), low, high, fromTo(low, high)));
    }
    if (parser.isSet(Unit)) {
        choice.millimetres = eitherOf(Unit, parser.value(Unit), "px", "mm");
    }
    if (parser.isSet(Thickness)) {
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        for (int entry = 0; entry < window.Combo1.ListCount(); ++entry) {
            const int thickness = std::stoi(window.Combo1.List(entry));
            low = std::min(low, thickness);
            high = std::max(high, thickness);
        }
        choice.thickness =
            wholeNumber(Thickness, parser.value(Thickness), low, high, fromTo(low, high));
    }
    if (parser.isSet(Style)) {
        choice.dotted = eitherOf(Style, parser.value(Style), "solid", "dotted");
    }
    if (parser.isSet(LineColour)) {
        choice.lineColor = colourFrom(LineColour, parser.value(LineColour), window);
    }
    if (parser.isSet(Background)) {
        choice.background = colourFrom(Background, parser.value(Background), window);
    }
    return choice;
}

void say(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
}

} // namespace

void addRenderOptions(QCommandLineParser& parser)
{
    parser.addOptions(renderOptions());
}

bool asksForRender(const QCommandLineParser& parser)
{
    return std::any_of(renderOptions().begin(), renderOptions().end(),
                       [&](const QCommandLineOption& option) {
                           return parser.isSet(option.names().constFirst());
                       });
}

int render(const QCommandLineParser& parser)
{
    try {
        if (!parser.isSet(Render)) {
            for (const QCommandLineOption& option : renderOptions()) {
                if (parser.isSet(option.names().constFirst())) {
                    throw BadValue{"--" + option.names().constFirst() + " needs --render FILE"};
                }
            }
        }
        const QString path = parser.value(Render);
        const std::string problem = runtime::pictureNameProblem(path.toStdString());
        if (!problem.empty()) {
            throw BadValue{QStringLiteral("--%1: \"%2\": %3")
                               .arg(Render, path, QString::fromStdString(problem))};
        }
        form::Form1 window;
        window.Show();
        window.takeGridChoice(choiceFrom(parser, window));
        runtime::SavePicture(window.Picture1, path.toStdString());
        return 0;
    } catch (const BadValue& bad) {
        say(bad.message);
        return ExitBadUsage;
    } catch (const runtime::RuntimeError& error) {
        say(QString::fromStdString(error.what()));
        return 1;
    }
}

RenderCommandLine::RenderCommandLine(int argc, char* argv[])
{
    const auto renderOption = [](const QString& argument) -> const QCommandLineOption* {
        for (const QCommandLineOption& option : renderOptions()) {
            for (const QString& name : option.names()) {
                if (argument == "--" + name || argument.startsWith("--" + name + '=')) {
                    return &option;
                }
            }
        }
        return nullptr;
    };
    m_qtArgv.push_back(argv[0]);
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        optionsEnd = optionsEnd || argument == QLatin1String("--");
        if (optionsEnd || renderOption(argument) == nullptr) {
            m_qtArgv.push_back(argv[i]);
            continue;
        }
        m_asks = true;
        m_renderArguments << argument;
        // Every one of them takes a value, given after it unless after "=".
        if (!argument.contains('=') && i + 1 < argc) {
            m_renderArguments << QString::fromLocal8Bit(argv[++i]);
        }
    }
    m_qtArgc = static_cast<int>(m_qtArgv.size());
    m_qtArgv.push_back(nullptr);
}

int RenderCommandLine::run() const
{
    QCommandLineParser parser;
    addRenderOptions(parser);
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments.mid(0, 1) + m_renderArguments + arguments.mid(1))) {
        say(parser.errorText());
        return ExitBadUsage;
    }
    if (!parser.positionalArguments().isEmpty()) {
        say(QStringLiteral("unexpected \"%1\"").arg(parser.positionalArguments().constFirst()));
        return ExitBadUsage;
    }
    return render(parser);
}

} // namespace app
