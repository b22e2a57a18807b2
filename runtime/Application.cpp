// SPDX-License-Identifier: MIT
#include "runtime/Application.h"

#include "private/Dispatch.h"
#include "private/StoredLook.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <stdexcept>

namespace runtime {

namespace {
// A fault in the window's own code (a procedure bound to an unknown control, say) or in the
// build (an icon image that is not compiled in).
constexpr int ExitBuildFailure = 70;

// A session with no locale configured (a chroot, cron, `env -i`) runs in "C", whose character
// set is ASCII. Qt needs UTF-8 and switches such a process to C.UTF-8 itself, which differs
// from C in nothing but the character set; newer Qt also says so on stderr. Making that switch
// first keeps the terminal quiet. A locale the user did choose with another character set is
// left alone, and Qt's warning about it stands.
void preferUtf8OverPlainC()
{
    if (std::setlocale(LC_ALL, "") == nullptr) {
        return;
    }
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    const bool plain = std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0;
    if (!plain || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return;
    }
    // Qt reads the environment again when it starts, where LC_ALL outranks LC_CTYPE.
    const char* all = std::getenv("LC_ALL");
    const char* variable = all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        setenv(variable, "C.UTF-8", 1);
    }
}

// The program's names, and the look its windows have.
void setUp(const ProjectHeader& project)
{
    detail::useStoredLook();
    QApplication::setApplicationName(QString::fromStdString(project.title).toLower());
    QApplication::setApplicationVersion(QString::fromStdString(project.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(project.desktopFileName));
}

} // namespace

int start(int argc, char* argv[], const ProjectHeader& project)
{
    preferUtf8OverPlainC();
    QApplication application(argc, argv);
    // The run-time's state for this run, which every window's lifetime lies within.
    detail::Session session;
    setUp(project);
    QIcon icon;
    for (const std::string& image : project.iconImages) {
        // The images are compiled in: one that is missing is a fault of the build.
        if (!QFileInfo::exists(QString::fromStdString(image))) {
            std::fprintf(stderr, "%s: no icon image %s\n", project.title.c_str(), image.c_str());
            return ExitBuildFailure;
        }
        icon.addFile(QString::fromStdString(image));
    }
    QApplication::setWindowIcon(icon);
    // The program ends when its last window unloads, not when the last one is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<Form> form;
    try {
        form = project.startupForm();
    } catch (const std::logic_error& fault) {
        std::fprintf(stderr, "%s: %s\n", project.title.c_str(), fault.what());
        return ExitBuildFailure;
    }
    // The window lives until the event loop has returned: a procedure still on the stack when
    // it unloads goes on using it.
    form->Show();
    if (loadedFormCount() == 0) {
        return detail::exitStatus();
    }
    return QApplication::exec();
}

int startWithoutDisplay(int argc, char* argv[], const ProjectHeader& project,
                        const std::function<int(const std::vector<std::string>& rest)>& job)
{
    preferUtf8OverPlainC();
    // Whatever the session offers: nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    detail::Session session;
    setUp(project);
    std::vector<std::string> rest;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        rest.push_back(argument.toStdString());
    }
    try {
        return job(rest);
    } catch (const std::logic_error& fault) {
        std::fprintf(stderr, "%s: %s\n", project.title.c_str(), fault.what());
        return ExitBuildFailure;
    }
}

} // namespace runtime
