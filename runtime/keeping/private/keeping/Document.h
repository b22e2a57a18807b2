// SPDX-License-Identifier: MIT
#pragma once

// A document made in memory (an SVG, a PDF) and the one painter that makes it, ended here.
// QPainter's destructor ends a painter that is still active; where memory is refused while the
// document is drawn or finished, that second end needs memory too, throws from the destructor
// while the first refusal unwinds, and the program aborts. Here a painter whose end throws is
// forgotten instead: the document is abandoned with it, and the refusal goes on unwinding.

#include <QPainter>

#include <memory>
#include <utility>

namespace runtime::detail {

template <typename Device> class Document : public Device {
public:
    using Device::Device;

    // Begins a painter, paints with `paint` and ends it: false where the device could not make
    // the document.
    template <typename Paint> bool paint(Paint&& paint)
    {
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(this)) {
            return false;
        }
        try {
            std::forward<Paint>(paint)(*painter);
            return painter->end();
        } catch (...) {
            if (painter->isActive()) {
                try {
                    painter->end();
                } catch (...) {
                    forget(std::move(painter));
                }
            }
            throw;
        }
    }

private:
    // Never used again, and its device is not told it is still being painted.
    void forget(std::unique_ptr<QPainter> painter)
    {
        (void)painter.release();
        this->painters = 0;
    }
};

} // namespace runtime::detail
