// SPDX-License-Identifier: MIT
// The least a Qt Widgets program does to show one window: what the program's start-up is
// measured against. The window's width and height come as arguments; a third, when given, is a
// caption it shows in the program's default face, for what text alone costs.
//
//   zorvanti-minimal-window 935 604 [CAPTION]

#include "MinimalWindow.h"

#include <QApplication>
#include <QLabel>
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
    if (arguments.size() > 3) {
        auto* caption = new QLabel(arguments.at(3), &window);
        caption->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        caption->move(0, window.height() - 20);
    }
    window.show();
    return QApplication::exec();
}
