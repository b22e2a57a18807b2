#include "runtime/Application.h"

#include "runtime/Dispatch.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <stdexcept>

namespace runtime {

namespace {
// A fault in the window's own code (a procedure bound to an unknown control, say) or in the
// build (an icon image that is not compiled in).
constexpr int ExitBuildFailure = 70;
} // namespace

int start(int argc, char* argv[], const ProjectHeader& project)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(project.title).toLower());
    QApplication::setApplicationVersion(QString::fromStdString(project.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(project.desktopFileName));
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

} // namespace runtime
