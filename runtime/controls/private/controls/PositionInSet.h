// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;
class QString;
class QVariant;

namespace runtime {

// Where an element of a control array stands among its elements, in the keyboard's order,
// counted from 1: "3 of 18", as assistive technology tells it.
struct PositionInSet {
    int position = 0;
    int size = 0;
};

void setPositionInSet(QWidget* widget, PositionInSet position);
std::optional<PositionInSet> positionInSet(const QWidget* widget);

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The position as the object attributes screen readers read ("posinset", "setsize"), for
// QAccessibleAttributesInterface's custom attributes; an empty value where there is none.
QVariant positionAttributes(const QWidget* widget);
#else
// Before 6.8 assistive technology reads no attributes: the position ends the description, which
// screen readers read after the name ("3 of 18", or "... lines. 3 of 18").
QString withPosition(const QWidget* widget, const QString& description);
#endif

} // namespace runtime
