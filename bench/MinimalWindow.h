// SPDX-License-Identifier: MIT
#pragma once

#include <QRgb>

// The colour the minimal window fills itself with, by which its showing is seen.
inline constexpr QRgb MinimalWindowColor = 0xFF1F7A3Cu;
