// SPDX-License-Identifier: MIT
#include "events/FittedMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace runtime::detail {

namespace {

// Each fit of the text may change the label's width, which Qt lays out anew at once: so many
// times, and no more.
constexpr int Tries = 3;
// Kept clear of the screen's edges where there is room: at a scale above 1 a border thinner
// than a pixel counts as none, and would lie beyond the edge.
constexpr int Clearance = 1;
// How often, and how many times, a box shown unframed looks for the frame it is given.
constexpr int FrameLookMilliseconds = 20;
constexpr int FrameLooks = 250;

// The text with every run without a space (a file's long name, say) wider than `width` at
// `metrics` cut to that width, its middle left out.
QString withRunsWithin(const QString& text, const QFontMetrics& metrics, int width)
{
    static const QRegularExpression run(QStringLiteral("\\S+"));
    QString fitted;
    qsizetype from = 0;
    for (auto found = run.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        fitted += QStringView(text).mid(from, match.capturedStart() - from);
        fitted += metrics.horizontalAdvance(match.captured()) > width
                      ? metrics.elidedText(match.captured(), Qt::ElideMiddle, width)
                      : match.captured();
        from = match.capturedEnd();
    }
    return fitted + QStringView(text).mid(from);
}

QMargins frameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

bool framed(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

// The frame a box will have, before the window manager has framed it: that of its owner's
// window, or of another framed window of the program, as the same window manager draws them.
QMargins expectedFrame(const QWidget& box)
{
    const QWidget* owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    if (owner != nullptr && framed(*owner)) {
        return frameOf(*owner);
    }
    const auto windows = QApplication::topLevelWidgets();
    const auto other = std::find_if(windows.cbegin(), windows.cend(), [&](const QWidget* window) {
        return window != &box && window->isVisible() && framed(*window);
    });
    return other != windows.cend() ? frameOf(**other) : QMargins();
}

} // namespace

FittedMessageBox::FittedMessageBox(Icon icon, const QString& title, const QString& text,
                                   QWidget* parent)
    : QMessageBox(icon, title, text, Ok, parent)
    , m_text(text)
{
    setTextFormat(Qt::PlainText);
}

void FittedMessageBox::showEvent(QShowEvent* event)
{
    // Qt sizes the box for its text and places it over its owner here; it is mapped after.
    QMessageBox::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    fitText();
    widen();
    m_placed = false;
    place(expectedFrame(*this));
    // Where no window of the program was framed yet (a busy machine, a slow window manager),
    // the frame was guessed as none; and a window manager may add its frame without an event
    // that reaches the box. So the box looks for its frame a while, until it has one.
    m_frameLooksLeft = FrameLooks;
    QTimer::singleShot(FrameLookMilliseconds, this, &FittedMessageBox::lookForFrame);
}

void FittedMessageBox::lookForFrame()
{
    if (m_placed || !isVisible()) {
        return;
    }
    if (framed(*this)) {
        m_placed = true;
        place(frameOf(*this));
    } else if (--m_frameLooksLeft > 0) {
        QTimer::singleShot(FrameLookMilliseconds, this, &FittedMessageBox::lookForFrame);
    }
}

bool FittedMessageBox::event(QEvent* event)
{
    const bool handled = QMessageBox::event(event);
    // Qt sizes the box anew as its details show or hide: placed anew.
    if (event->type() == QEvent::Resize) {
        m_placed = false;
    }
    // The frame is known once the window manager has drawn it, and a window manager tells
    // Qt of it as it places or activates the box: the box is placed by it, once.
    const QEvent::Type type = event->type();
    if (!m_placed && isVisible() && framed(*this) &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)) {
        m_placed = true;
        place(frameOf(*this));
    }
    return handled;
}

void FittedMessageBox::fitText()
{
    const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        return;
    }
    for (int tries = Tries; tries > 0; --tries) {
        const QString shown = text();
        const QString fitted =
            withRunsWithin(shown, label->fontMetrics(), label->contentsRect().width());
        if (fitted == shown) {
            return;
        }
        setDetailedText(m_text);
        // Qt sizes a visible box anew for its new text at once.
        setText(fitted);
    }
}

void FittedMessageBox::widen()
{
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QRect room = screen()->availableGeometry();
    const QMargins frame = expectedFrame(*this);
    const int height = room.height() - frame.top() - frame.bottom() - 2 * Clearance;
    if (label == nullptr || this->height() <= height) {
        return;
    }
    // As wide as the screen, in as few lines as it can. Qt sizes a box from its layout's least
    // width whenever its text or font changes: a label that wide keeps it so.
    const int width = room.width() - frame.left() - frame.right() - 2 * Clearance;
    label->setMinimumWidth(label->width() + width - this->width());
    setText(text());
}

void FittedMessageBox::place(const QMargins& frame)
{
    const QRect room = screen()->availableGeometry();
    const QRect client = geometry();
    const QRect outer = client.marginsAdded(frame);
    const int clearX = outer.width() + 2 * Clearance <= room.width() ? Clearance : 0;
    const int clearY = outer.height() + 2 * Clearance <= room.height() ? Clearance : 0;
    const QRect clear = room.adjusted(clearX, clearY, -clearX, -clearY);
    const QPoint inside(std::clamp(outer.left(), clear.left(),
                                   std::max(clear.left(), clear.right() + 1 - outer.width())),
                        std::clamp(outer.top(), clear.top(),
                                   std::max(clear.top(), clear.bottom() + 1 - outer.height())));
    if (inside == outer.topLeft()) {
        return;
    }
    // The box's client area where its frame, so placed, is on the screen; as Qt moves a
    // window by its frame, from the frame Qt knows of.
    const QPoint clientAt = inside + QPoint(frame.left(), frame.top());
    move(clientAt - (geometry().topLeft() - pos()));
}

} // namespace runtime::detail
