// SPDX-License-Identifier: MIT
#include "events/MessageBoxFit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace runtime::detail {

namespace {

// Each fit may change the text, which Qt lays out anew: so many times, and no more.
constexpr int Tries = 3;
// How often a box that shows is looked at, in milliseconds, and how many looks in a row must
// find it framed and on the screen before it is the user's to move.
constexpr int LookInterval = 100;
constexpr int SettledLooks = 5;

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

// Fits its box whenever the box shows, moves, changes its size or becomes active, and now and
// then until it has settled: the frame is known only some time after the box shows, and a
// window manager may answer an earlier place or size after a later one. Once settled, the box
// moves as the user moves it.
class BoxFit final : public QObject {
public:
    BoxFit(QMessageBox& box, QString text)
        : QObject(&box)
        , m_box(box)
        , m_text(std::move(text))
    {
        box.installEventFilter(this);
        // No event tells of the frame: a look now and then, while the box shows, sees it.
        m_looks.setInterval(LookInterval);
        connect(&m_looks, &QTimer::timeout, this, &BoxFit::fit);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched != &m_box) {
            return false;
        }
        if (type == QEvent::Show || type == QEvent::Resize) {
            // A new size, for a new text, is placed anew.
            m_settled = 0;
            m_looks.start();
        } else if (type == QEvent::Hide) {
            m_looks.stop();
        }
        if (type == QEvent::Show || type == QEvent::Resize ||
            (m_settled < SettledLooks &&
             (type == QEvent::Move || type == QEvent::WindowActivate))) {
            schedule();
        }
        return false;
    }

private:
    // Once the event being delivered is over: the box is laid out and placed by then.
    void schedule()
    {
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            fit();
        });
    }

    void fit()
    {
        const auto* label = m_box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label != nullptr && m_tries > 0) {
            const QString shown = m_box.text();
            const QString fitted =
                withRunsWithin(shown, label->fontMetrics(), label->contentsRect().width());
            if (fitted != shown) {
                --m_tries;
                m_box.setText(fitted);
                m_box.setDetailedText(m_text);
                // Laid out anew for the new text, which may narrow it again.
                schedule();
                return;
            }
        }
        // A window manager may answer an earlier size after a later one: the box's own is fixed.
        const QSize fixed = m_box.minimumSize();
        if (fixed == m_box.maximumSize() && m_box.size() != fixed) {
            m_box.resize(fixed);
        }
        const QRect room = m_box.screen()->availableGeometry();
        widen(room);
        const QRect frame = m_box.frameGeometry();
        // A pixel clear of the edges where there is room: at a scale above 1 a border thinner
        // than a pixel counts as none, and would lie beyond the edge.
        const QRect clear = room.adjusted(frame.width() + 2 <= room.width() ? 1 : 0,
                                          frame.height() + 2 <= room.height() ? 1 : 0,
                                          frame.width() + 2 <= room.width() ? -1 : 0,
                                          frame.height() + 2 <= room.height() ? -1 : 0);
        const QPoint inside(std::clamp(frame.left(), clear.left(),
                                       std::max(clear.left(), clear.right() + 1 - frame.width())),
                            std::clamp(frame.top(), clear.top(),
                                       std::max(clear.top(), clear.bottom() + 1 - frame.height())));
        // Moved before the window manager frames it, the box would be placed by its client
        // area, and the frame would reach beyond the screen.
        const bool framed = frame != m_box.geometry();
        if (framed && inside != frame.topLeft()) {
            m_settled = 0;
            m_box.move(m_box.pos() + inside - frame.topLeft());
        } else if (framed && ++m_settled >= SettledLooks) {
            m_looks.stop();
        }
    }

    // Where the box is taller than the room, the narrowest width up to the room's at which its
    // text, in fewer lines, leaves it low enough, a pixel clear of the edges as it is placed. Qt
    // sizes a box anew whenever its text or font changes, from its layout's least width: an item
    // as wide as that, beneath the rest, keeps the box so.
    void widen(const QRect& room)
    {
        auto* layout = qobject_cast<QGridLayout*>(m_box.layout());
        const QSize frame = m_box.frameGeometry().size() - m_box.size();
        const int height = room.height() - frame.height() - 2;
        if (layout == nullptr || !layout->hasHeightForWidth() || m_box.height() <= height) {
            return;
        }
        const auto fits = [&](int width) { return layout->totalHeightForWidth(width) <= height; };
        int narrow = m_box.width();
        int wide = room.width() - frame.width();
        if (wide <= narrow || !fits(wide)) {
            return;
        }
        while (wide - narrow > 1) {
            const int middle = narrow + (wide - narrow) / 2;
            (fits(middle) ? wide : narrow) = middle;
        }
        const QMargins margins = layout->contentsMargins();
        const int itemWidth = wide - margins.left() - margins.right();
        // Qt lays a box out anew, in a new layout, as its icon or its buttons change: the item
        // went with the old one.
        if (m_widened != layout) {
            m_widened = layout;
            m_widest = new QSpacerItem(itemWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            layout->addItem(m_widest, layout->rowCount(), 0, 1, layout->columnCount());
        } else {
            m_widest->changeSize(itemWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            layout->invalidate();
        }
        // Sized anew by Qt, as for a new text.
        m_box.setText(m_box.text());
    }

    QMessageBox& m_box;
    QString m_text;
    QPointer<QGridLayout> m_widened;
    QSpacerItem* m_widest = nullptr;
    QTimer m_looks;
    int m_tries = Tries;
    int m_settled = 0;
    bool m_pending = false;
};

} // namespace

void fitOnScreen(QMessageBox& box, const QString& text)
{
    new BoxFit(box, text);
}

} // namespace runtime::detail
