// SPDX-License-Identifier: MIT
#include "events/WakeUpAlarm.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace runtime::detail {

namespace {

constexpr auto Never = WakeUpAlarm::Clock::time_point::max();

} // namespace

WakeUpAlarm::~WakeUpAlarm()
{
    stop();
}

void WakeUpAlarm::wakeUpAt(Clock::time_point when)
{
    if (!m_thread.joinable()) {
        QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
        if (dispatcher == nullptr) {
            return;
        }
        m_stopping = false;
        m_due = Never;
        m_thread = std::thread([this, dispatcher] { run(dispatcher); });
    }
    const std::lock_guard lock(m_mutex);
    // A later time the thread finds when it wakes for the earlier one.
    const bool sooner = when < m_due;
    m_due = when;
    m_set.store(true, std::memory_order_relaxed);
    if (sooner) {
        m_changed.notify_one();
    }
}

void WakeUpAlarm::stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void WakeUpAlarm::run(QAbstractEventDispatcher* dispatcher)
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_due == Never) {
            m_changed.wait(lock);
        } else if (Clock::now() >= m_due) {
            m_due = Never;
            m_set.store(false, std::memory_order_relaxed);
            dispatcher->wakeUp();
        } else {
            const Clock::time_point due = m_due;
            m_changed.wait_until(lock, due);
        }
    }
}

} // namespace runtime::detail
