// SPDX-License-Identifier: MIT
// The least a Qt Widgets program does to show one window: what the program's start-up is
// measured against. The window's width and height come as arguments.
//
//   zorvanti-minimal-window 935 710

#include "MinimalWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(MinimalWindowColor));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const QStringList arguments = QApplication::arguments();
    window.resize(arguments.value(1, "640").toInt(), arguments.value(2, "480").toInt());
    window.show();
    return QApplication::exec();
}
