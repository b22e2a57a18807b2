// SPDX-License-Identifier: MIT
#pragma once

// The grid's picture made from the command line, without a window on any display:
//   zorvanti --render grid.png --size 1920x1080 --spacing 20 --unit px --thickness 1
//            --style dotted --line-colour 12 --background 0

#include <QStringList>

#include <vector>

class QCommandLineParser;

namespace app {

// The status of a bad value on the command line.
inline constexpr int ExitBadUsage = 2;

// Adds --render and the grid's settings to the parser.
void addRenderOptions(QCommandLineParser& parser);

// Whether the parsed command line asks for a picture or gives any of its settings.
bool asksForRender(const QCommandLineParser& parser);

// Makes the picture the parsed command line asks for, with the window's own code on the
// offscreen platform (see runtime::startWithoutDisplay). Returns the program's status: 0 once
// the file is written; ExitBadUsage after one line on stderr that names the option with a bad
// value and what it takes; 1 if the file cannot be written.
int render(const QCommandLineParser& parser);

// A command line read for a render, before anything has started: the render's options and
// their values, and the rest for Qt to read its own options from. Qt takes `--style` for the
// widgets' style (which the window sets itself); here it is the lines' style.
class RenderCommandLine {
public:
    RenderCommandLine(int argc, char* argv[]);

    // Whether it gives any of the render's options.
    bool asksForRender() const { return m_asks; }

    // The rest, for Qt, which takes its own options out of it.
    int& qtArgc() { return m_qtArgc; }
    char** qtArgv() { return m_qtArgv.data(); }

    // Once Qt has started: reads the render's options with what Qt left, then renders.
    int run() const;

private:
    bool m_asks = false;
    QStringList m_renderArguments;
    std::vector<char*> m_qtArgv;
    int m_qtArgc = 0;
};

} // namespace app
