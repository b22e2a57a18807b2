// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/RuntimeError.h"

#include <algorithm>
#include <string>
#include <vector>

namespace runtime {

// Controls sharing one name, each with its index; the index need not follow the stored order.
template <class T> class ControlArray {
public:
    // Matches the element's own index, not its position: with indexes 3, 0 and 7 stored in that
    // order, asking for 0 returns the second element. If two share an index, the first one added
    // wins.
    T& operator[](int index) const
    {
        const auto found =
            std::find_if(m_elements.begin(), m_elements.end(),
                         [index](const T* element) { return element->Index() == index; });
        if (found == m_elements.end()) {
            throw RuntimeError(ErrorNumber::ElementMissing, "Control array element '" +
                                                                std::to_string(index) +
                                                                "' doesn't exist");
        }
        return **found;
    }

    int Count() const { return static_cast<int>(m_elements.size()); }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

    // Keeps only the address, so the control must outlive this array and its copies.
    void add(T& element) { m_elements.push_back(&element); }

private:
    std::vector<T*> m_elements;
};

} // namespace runtime
