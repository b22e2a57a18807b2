// SPDX-License-Identifier: MIT
// 0 for a null pointer, which reads as a number.
int* nothing()
{
    return 0;
}
