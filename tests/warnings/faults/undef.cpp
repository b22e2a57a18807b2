// SPDX-License-Identifier: MIT
// A misspelt or missing macro in #if, which silently counts as 0.
#if ZORVANTI_NEVER_DEFINED
int never();
#endif
