// SPDX-License-Identifier: MIT
#pragma once

namespace runtime::detail {

// Stored layouts are measured in pixels for small captions: the same style and fonts
// everywhere, whatever the desktop's own would add around each control or to each letter.
// Set for the whole application once it exists, before the first window. A style the user
// chose on the command line (-style) is Qt's to apply and is kept.
void useStoredLook(bool keepStyle = false);

} // namespace runtime::detail
