// SPDX-License-Identifier: MIT
// Q_FOREACH, which copies the container it walks.
#include <QList>

int sum(const QList<int>& values)
{
    int total = 0;
    Q_FOREACH (int value, values) {
        total += value;
    }
    return total;
}
