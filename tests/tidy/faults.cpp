// SPDX-License-Identifier: MIT
// One fault for each check of .clang-tidy, which it must find: clang-tidy alone reads this file,
// and says nothing of a check it does not know.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// bugprone-implicit-widening-of-multiplication-result
std::size_t pictureBytes(int width, int height)
{
    const std::size_t bytes = width * height * 4;
    return bytes;
}

// bugprone-incorrect-roundings
int nearestPixel(double position)
{
    return (int)(position + 0.5);
}

// bugprone-integer-division
double halfPen(int width)
{
    const double half = width / 2;
    return half;
}

// bugprone-misplaced-widening-cast
long pixelCount(int width, int height)
{
    return static_cast<long>(width * height);
}

// bugprone-suspicious-missing-comma
const char* const Captions[] = {"Solid",
                                "Dashed",
                                "px",
                                "mm",
                                "Copy"
                                "Save Image",
                                "Print",
                                "Exit"};

// bugprone-use-after-move
std::size_t movedAway(std::string caption)
{
    const std::string taken = std::move(caption);
    return caption.size() + taken.size();
}

// performance-for-range-copy
std::size_t totalLength(const std::vector<std::string>& names)
{
    std::size_t total = 0;
    for (const std::string name : names) {
        total += name.size();
    }
    return total;
}

// performance-move-const-arg
std::string movedConstant()
{
    const std::string caption = "Grid Size";
    std::string taken = std::move(caption);
    return taken;
}

// performance-no-automatic-move: clang-tidy 14 finds the first, 19 the second, where no copy
// elision saves the copy.
std::string joined(const std::string& first, const std::string& second)
{
    const std::string both = first + second;
    return both;
}

std::optional<std::string> maybeJoined(const std::string& first, const std::string& second)
{
    const std::string both = first + second;
    return both;
}

// performance-unnecessary-copy-initialization
const std::string& storedCaption();
std::size_t captionLength()
{
    const std::string caption = storedCaption();
    return caption.size();
}

// performance-unnecessary-value-param
std::size_t lengthOf(std::string text)
{
    return text.size();
}
