// SPDX-License-Identifier: MIT
#include "start/ScaleCheck.h"

#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <cstdlib>

namespace runtime::detail {

namespace {

// Where the environment asks for a scale, as the user set it.
std::string askedFor()
{
    std::string asked;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            asked += (asked.empty() ? "" : ", ") + std::string(variable) + '=' + value;
        }
    }
    return asked.empty() ? "the screen's own" : asked;
}

// The run-time's own message box at its natural size, one of the longest it shows, as large as
// it can be: in place of its icon a blank of the largest size the style draws one at, and the
// same on its button where the style puts icons on buttons. The icons themselves would be looked
// up in the desktop's icon theme, a fifth of the whole start-up's work, for their size alone,
// and a theme's icon may be larger than Qt's own.
QSize messageBoxSize()
{
    const RuntimeError longest(ErrorNumber::ElementMissing);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                    QString::fromStdString(longest.report()), QMessageBox::NoButton);
    const QStyle* style = box.style();
    const int icon = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(QPixmap(icon, icon));
    // The text Qt gives its OK button.
    QPushButton* ok =
        box.addButton(QCoreApplication::translate("QPlatformTheme", "OK"), QMessageBox::AcceptRole);
    if (style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box) != 0) {
        const int small = style->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, ok);
        ok->setIcon(QPixmap(small, small));
    }
    return box.sizeHint();
}

} // namespace

std::optional<std::string> scaleProblem(bool showsWindows)
{
    std::optional<QSize> message;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const qreal scale = screen->devicePixelRatio();
        const std::string cannot = "cannot use the scale factor " +
                                   QString::number(scale).toStdString() + " (" + askedFor() + "): ";
        if (!std::isfinite(scale) || scale <= 0) {
            return cannot + "a scale factor is a positive number";
        }
        if (scale < SmallestScale) {
            return cannot + "below " + QString::number(SmallestScale).toStdString() +
                   ", nothing in the window could be read";
        }
        if (!showsWindows) {
            continue;
        }
        if (!message) {
            message = messageBoxSize();
        }
        const QSize room = screen->availableGeometry().size();
        if (message->width() > room.width() || message->height() > room.height()) {
            return cannot + "no message would fit on the screen";
        }
    }
    return std::nullopt;
}

} // namespace runtime::detail
