// SPDX-License-Identifier: MIT
#pragma once

// What a user does to the grid window, through its widgets.

#include "form/Form1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

namespace testing {

inline void clickOption(runtime::OptionButton& option)
{
    QTest::mouseClick(option.widget(), Qt::LeftButton);
}

// Opens the list, walks down to the entry and takes it with Return.
inline void chooseThickness(form::Form1& window, int thickness)
{
    auto* list = static_cast<QComboBox*>(window.Combo1.widget());
    list->showPopup();
    QAbstractItemView* entries = list->view();
    QTest::keyClick(entries, Qt::Key_Home);
    for (int entry = 1; entry < thickness; ++entry) {
        QTest::keyClick(entries, Qt::Key_Down);
    }
    QTest::keyClick(entries, Qt::Key_Return);
}

inline QScrollBar* scrollBar(form::Form1& window)
{
    return static_cast<QScrollBar*>(window.HScroll1.widget());
}

// Left for the background, right for the lines; the middle button redraws alone.
inline void pressSwatch(form::Form1& window, int index, Qt::MouseButton button)
{
    QTest::mouseClick(window.Pic[index].widget(), button);
}

// The window's size for a canvas interior of `interior`: the canvas starts 120 pixels from the
// left and fills the rest, inside a border of one pixel.
inline QSize windowFor(QSize interior)
{
    return interior + QSize(120 + 2, 2);
}

} // namespace testing
