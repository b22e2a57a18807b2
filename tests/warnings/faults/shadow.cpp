// SPDX-License-Identifier: MIT
// An inner name that hides an outer one: the loop adds to its own total, not to the result.
int sum(const int* values, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i) {
        int total = values[i];
        (void)total;
    }
    return total;
}
