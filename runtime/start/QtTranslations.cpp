// SPDX-License-Identifier: MIT
#include "start/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace runtime::detail {

void useQtTranslations()
{
    // Once for the application, however many sessions it holds.
    static QCoreApplication* translated = nullptr;
    if (translated == QCoreApplication::instance()) {
        return;
    }
    translated = QCoreApplication::instance();
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The locale's languages in the user's order (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG).
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace runtime::detail
