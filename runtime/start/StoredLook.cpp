// SPDX-License-Identifier: MIT
#include "start/StoredLook.h"

#include <QApplication>
#include <QFont>

namespace runtime::detail {

void useStoredLook(bool keepStyle)
{
    if (!keepStyle) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    // Faces of the same widths where the stored ones are missing.
    QFont::insertSubstitutions(QStringLiteral("Liberation Sans"),
                               {QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans Condensed"),
                                                          QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow")});
}

} // namespace runtime::detail
