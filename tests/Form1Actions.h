// SPDX-License-Identifier: MIT
#pragma once

// What a user does to the grid window's control panel, through its widgets' events.

#include "form/Form1.h"
#include "runtime/testing/Testing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace testing {

// The window shown and active, as the keys a test sends need it; none where it never becomes so.
inline std::unique_ptr<form::Form1> openActiveWindow()
{
    auto window = std::make_unique<form::Form1>();
    window->Show();
    runtime::testing::widgetOf(*window)->activateWindow();
    if (!QTest::qWaitForWindowActive(runtime::testing::widgetOf(*window))) {
        return nullptr;
    }
    return window;
}

inline QScrollBar* scrollBar(form::Form1& window)
{
    return static_cast<QScrollBar*>(runtime::testing::widgetOf(window.HScroll1));
}

// A click on the spacing's left or right arrow.
inline void clickArrow(form::Form1& window, bool right)
{
    QScrollBar* bar = scrollBar(window);
    QTest::mouseClick(bar, Qt::LeftButton, {}, {right ? bar->width() - 2 : 1, bar->height() / 2});
}

inline void clickOption(runtime::OptionButton& option)
{
    QTest::mouseClick(runtime::testing::widgetOf(option), Qt::LeftButton);
}

// Opens the thickness list, walks down to the entry, and takes it with Return or leaves the
// list with Escape.
inline void chooseThickness(form::Form1& window, int thickness, bool take = true)
{
    auto* list = static_cast<QComboBox*>(runtime::testing::widgetOf(window.Combo1));
    list->showPopup();
    QAbstractItemView* entries = list->view();
    QTest::keyClick(entries, Qt::Key_Home);
    for (int entry = 1; entry < thickness; ++entry) {
        QTest::keyClick(entries, Qt::Key_Down);
    }
    QTest::keyClick(entries, take ? Qt::Key_Return : Qt::Key_Escape);
}

// The thickness from the keyboard on the closed list, each entry on the way taken in turn: the
// popup above would leave the window's activation behind on the offscreen platform, which the
// window's shortcuts need.
inline void chooseThicknessOnClosedList(form::Form1& window, int thickness)
{
    QWidget* list = runtime::testing::widgetOf(window.Combo1);
    QTest::keyClick(list, Qt::Key_Home);
    for (int entry = 1; entry < thickness; ++entry) {
        QTest::keyClick(list, Qt::Key_Down);
    }
}

// A click on a swatch: the left button takes its colour for the background, the right one for
// the lines; the middle one redraws alone.
inline void pressSwatch(form::Form1& window, int index, Qt::MouseButton button)
{
    QTest::mouseClick(runtime::testing::widgetOf(window.Pic[index]), button);
}

// The window's size for a canvas interior of `interior`: the canvas starts 120 pixels from the
// left and fills the rest, inside a border of one pixel.
inline QSize windowFor(QSize interior)
{
    return interior + QSize(120 + 2, 2);
}

} // namespace testing
