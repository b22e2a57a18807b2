// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace runtime {

// An action assistive technology can perform on one of the run-time's own widgets.
struct NamedAction {
    QString name;
    QString description;
    std::function<void()> perform;
};

} // namespace runtime
