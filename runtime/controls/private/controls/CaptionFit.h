// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QString;
class QWidget;

namespace runtime::detail {

// The stored fonts' own faces, or the faces of their widths that the look set at start-up
// substitutes, are not on every system: fontconfig may answer with a wider face. `font` as it is
// where `text` fits in `room` pixels; otherwise with its letters narrowed just enough to fit (by a
// condensed face where the family has one, else by Qt's horizontal scaling of the face), down to
// half their width.
QFont fittedFont(const QFont& font, const QString& text, int room);

// A control's font fitted to its caption within its stored box, less `reserved` pixels on the
// caption's side: labels, option buttons, check boxes and command buttons. Other controls are
// left as they are.
void fitCaption(QWidget* control, int reserved = 0);

} // namespace runtime::detail
