// SPDX-License-Identifier: MIT
#pragma once

// Random choices for the storms, in-process and on the real program: numbers, and the sizes a
// user gives the window, the ones that break layouts more often than ordinary ones.

#include <QSize>
#include <QtGlobal>

#include <random>
#include <span>
#include <string>
#include <vector>

namespace testing {

using Random = std::mt19937;

inline int uniform(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

template <class Choices> const auto& pick(Random& random, const Choices& choices)
{
    return choices[uniform(random, 0, static_cast<int>(choices.size()) - 1)];
}

// The seeds to run: one to replay, given as PREFIX_SEED; that many fresh ones, given as
// PREFIX_SEEDS; otherwise CI's fixed seeds.
inline std::vector<unsigned> stormSeeds(const std::string& prefix, std::span<const unsigned> ci)
{
    bool one = false;
    const auto replay =
        static_cast<unsigned>(qEnvironmentVariableIntValue((prefix + "_SEED").c_str(), &one));
    if (one) {
        return {replay};
    }
    const int fresh = qEnvironmentVariableIntValue((prefix + "_SEEDS").c_str());
    if (fresh > 0) {
        std::random_device device;
        std::vector<unsigned> seeds;
        for (int i = 0; i < fresh; ++i) {
            seeds.push_back(device() % 1000000000u);
        }
        return seeds;
    }
    return {ci.begin(), ci.end()};
}

// What bounds the sizes a storm gives the window.
struct SizeLimits {
    // No window is smaller; an X window has at least 1 x 1.
    int smallest = 0;
    // The canvas's left edge: a window no wider leaves the canvas no interior.
    int canvasLeft = 0;
    QSize screen;
    // Sizes beyond the screen go up to this.
    QSize largest;
};

inline QSize windowSize(Random& random, QSize now, const SizeLimits& limits)
{
    const int smallest = limits.smallest;
    const int left = limits.canvasLeft;
    switch (uniform(random, 0, 9)) {
    case 0:
        return {smallest, smallest};
    case 1:
        return {1, uniform(random, smallest, 1200)};
    case 2:
        return {uniform(random, smallest, 1500), 1};
    case 3: // narrower than the canvas's left edge
        return {uniform(random, 2, left - 1), uniform(random, smallest, 900)};
    case 4: // at the canvas's left edge: no interior
        return {uniform(random, left, left + 3), uniform(random, smallest, 900)};
    case 5:
        return {uniform(random, left + 4, 300), uniform(random, smallest, 250)};
    case 6: // a few pixels either way
        return (now + QSize(uniform(random, -5, 5), uniform(random, -5, 5)))
            .expandedTo({smallest, smallest});
    case 7: // larger than the screen
        return {uniform(random, limits.screen.width(), limits.largest.width()),
                uniform(random, limits.screen.height(), limits.largest.height())};
    default:
        return {uniform(random, 300, 1400), uniform(random, 200, 1000)};
    }
}

} // namespace testing
