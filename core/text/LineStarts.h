#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace glyph {

// The line that holds the byte at offset, given where each line starts, in
// order; the line lies at from or after it. What is found is most often a
// few lines on, as the next record of a font is: those are looked at one by
// one before the rest is halved (corebench's IndexFiftyThousand).
//
// A byte offset and a line number: a swap would not go unseen, as every
// search of the walk and the index passes through here.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
template <typename Start> int LineHolding(const std::vector<Start>& starts, std::size_t offset, int from)
{
    constexpr std::ptrdiff_t Near = 32;
    const auto start = starts.begin() + std::max(from, 0);
    const auto near = start + std::min<std::ptrdiff_t>(Near, starts.end() - start);
    auto after = std::find_if(start, near, [offset](Start lineStart) { return offset < lineStart; });
    if (after == near)
        after = std::upper_bound(near, starts.end(), offset);
    return static_cast<int>(after - starts.begin()) - 1;
}

} // namespace glyph
