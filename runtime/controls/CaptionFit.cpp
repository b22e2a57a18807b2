// SPDX-License-Identifier: MIT
#include "controls/CaptionFit.h"

#include "controls/FormWindow.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace runtime::detail {

namespace {

// Narrower letters than half their width are hard to read; a caption that needs them is
// clipped instead.
constexpr int NarrowestStretch = QFont::UltraCondensed;
// A face at its designed width, whether the face is a condensed one or not.
constexpr int DesignedWidth = QFont::Unstretched;

// From the text's origin to the end of its advance or of its ink, whichever is further, and
// from its ink's start where that lies before the origin.
int widthOf(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(text);
    return std::max(metrics.horizontalAdvance(text), ink.right() + 1) - std::min(0, ink.left());
}

// The caption as drawn: "E&xit" shows "Exit".
QString shownText(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

// Where a button's style draws its caption.
int captionRoom(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QPushButton*>(button) == nullptr) {
        return -1;
    }
    return button->style()->subElementRect(contents, &option, button).width();
}

} // namespace

QFont fittedFont(const QFont& font, const QString& text, int room)
{
    // Unseen, no text is measured: fontconfig, the font library behind Qt's text, allocates
    // unchecked as it matches a face, and crashes where memory is refused. A picture made from
    // the command line so needs no font at all.
    if (windowsOffScreen()) {
        return font;
    }
    if (text.isEmpty() || widthOf(text, font) <= room) {
        return font;
    }
    // A stretch is a width relative to the face's designed one: start from the estimate the
    // designed width gives, then step to the widest that fits, since letters' widths round.
    QFont fitted = font;
    fitted.setStretch(DesignedWidth);
    const int designed = std::max(1, widthOf(text, fitted));
    const auto fits = [&](int stretch) {
        fitted.setStretch(stretch);
        return widthOf(text, fitted) <= room;
    };
    int stretch = std::clamp(DesignedWidth * room / designed, NarrowestStretch, DesignedWidth - 1);
    if (fits(stretch)) {
        while (stretch + 1 < DesignedWidth && fits(stretch + 1)) {
            ++stretch;
        }
    } else {
        while (stretch > NarrowestStretch && !fits(--stretch)) {
        }
    }
    fitted.setStretch(stretch);
    return fitted;
}

void fitCaption(QWidget* control, int reserved)
{
    QString caption;
    int room = -1;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        caption = label->text();
        room = label->width() - 2 * label->margin();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        caption = shownText(button->text());
        room = captionRoom(button);
    }
    if (room < 0) {
        return;
    }
    room -= reserved;
    // Only a narrowed font is set: the others keep following the window's.
    const QFont fitted = fittedFont(control->font(), caption, room);
    if (fitted != control->font()) {
        control->setFont(fitted);
    }
}

} // namespace runtime::detail
