// SPDX-License-Identifier: MIT
// The same comparison twice, where another was meant.
bool inside(int x, int y)
{
    return x >= 0 && x >= 0 && y >= 0;
}
