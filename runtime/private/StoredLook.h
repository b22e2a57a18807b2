// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QString;
class QWidget;

namespace runtime::detail {

// Stored layouts are measured in pixels for small captions: the same style and fonts
// everywhere, whatever the desktop's own would add around each control or to each letter.
// Set for the whole application once it exists, before the first window. A style the user
// chose on the command line (-style) is Qt's to apply and is kept.
void useStoredLook(bool keepStyle = false);

// The stored fonts' own faces, or faces of their widths, are not on every system: fontconfig
// may answer with a wider face. `font` as it is where `text` fits in `room` pixels; otherwise
// with its letters narrowed just enough to fit (by a condensed face where the family has one,
// else by Qt's horizontal scaling of the face), down to half their width.
QFont fittedFont(const QFont& font, const QString& text, int room);

// A control's font fitted to its caption within its stored box, less `reserved` pixels on the
// caption's side: labels, option buttons, check boxes and command buttons. Other controls are
// left as they are.
void fitCaption(QWidget* control, int reserved = 0);

} // namespace runtime::detail
