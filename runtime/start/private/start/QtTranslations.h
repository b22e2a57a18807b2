// SPDX-License-Identifier: MIT
#pragma once

namespace runtime::detail {

// Qt's own words (the file and print dialogs, the buttons of message boxes, the field's menu)
// in the user's language, from the translations Qt installs; the program's own words are as
// stored, in English. Nothing changes where Qt has none for that language. Once the
// application exists.
void useQtTranslations();

} // namespace runtime::detail
