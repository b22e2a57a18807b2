// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

namespace runtime {

// The part of `area` that a paint of `widget` covers now: all of it, or for a huge area its first
// rows, the rest asked for as a paint of its own. A paint cannot be left midway, and the first
// paint of a huge window writes memory never touched before, slow in one go: in parts, input (a
// close above all) is answered in between. A grab of such an area gets its first part alone.
QRect paintNow(QWidget& widget, QRect area);

} // namespace runtime
