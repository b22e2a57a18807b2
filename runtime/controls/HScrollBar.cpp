// SPDX-License-Identifier: MIT
#include "runtime/HScrollBar.h"

#include "controls/ScrollBarWidget.h"
#include "runtime/RuntimeError.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace runtime {

HScrollBar::HScrollBar(const Form& form, const ControlDescription& description, QWidget* parent,
                       const Control* container)
    : Control(form, description, new ScrollBarWidget(parent), container)
    , m_bar(static_cast<QScrollBar*>(widget()))
{
    m_bar->setRange(description.min, description.max);
    m_bar->setSingleStep(description.smallChange);
    m_bar->setPageStep(description.largeChange);
    m_bar->setValue(description.value);
    // The position follows the thumb only once it is let go.
    m_bar->setTracking(false);
    // Right and up increase the position, as on a slider; Qt's scroll bars turn them round.
    m_bar->setInvertedControls(false);
    QObject::connect(m_bar, &QScrollBar::valueChanged, m_bar,
                     [this] { raiseFromUser(changeProcedure()); });
}

std::int16_t HScrollBar::Value() const
{
    return static_cast<std::int16_t>(m_bar->value());
}

void HScrollBar::setValue(std::int16_t value)
{
    if (value < m_bar->minimum() || value > m_bar->maximum()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    if (value == m_bar->value()) {
        return;
    }
    {
        // The change below is code's own, so that its errors reach the code that set it.
        const QSignalBlocker quiet(m_bar);
        m_bar->setValue(value);
    }
    raiseFromCode(changeProcedure());
}

std::int16_t HScrollBar::Min() const
{
    return static_cast<std::int16_t>(m_bar->minimum());
}
std::int16_t HScrollBar::Max() const
{
    return static_cast<std::int16_t>(m_bar->maximum());
}

std::int16_t HScrollBar::SmallChange() const
{
    return static_cast<std::int16_t>(m_bar->singleStep());
}

void HScrollBar::setUnit(const std::string& unit)
{
    static_cast<ScrollBarWidget*>(m_bar)->setUnit(QString::fromStdString(unit));
}

bool HScrollBar::tellsItsPosition() const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return m_bar->hasFocus();
#else
    // Before Qt 6.8 no text of the value reaches a screen reader: it says the bare number.
    return false;
#endif
}

std::int16_t HScrollBar::LargeChange() const
{
    return static_cast<std::int16_t>(m_bar->pageStep());
}

} // namespace runtime
