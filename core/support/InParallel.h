#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

namespace glyph {

// How many parts work that can be cut up is best cut into here: one for
// each processor the program may run on.
std::size_t ParallelParts();

// Runs work(part) for every part below parts, the parts taken in turn by
// the caller's thread and by as many of the pool's as there are parts for,
// and returns once all have ended. What a part throws is thrown again here,
// after all have ended; where no thread can be started, or from within a
// part, the parts run one after another on the caller's.
void InParallel(std::size_t parts, const std::function<void(std::size_t)>& work);

// Count items cut into ranges of at least least items, at most one for each
// thread: how many ranges, and where range part begins (and the one before
// it ends). InParallelRanges runs work(part, begin, end) for each range as
// InParallel runs its parts.
std::size_t ParallelRanges(std::size_t count, std::size_t least);
inline std::size_t RangeBegin(std::size_t count, std::size_t ranges, std::size_t part)
{
    return count * part / ranges;
}
void InParallelRanges(std::size_t count, std::size_t least,
    const std::function<void(std::size_t part, std::size_t begin, std::size_t end)>& work);

// What each range's value(begin, end) comes to, the ranges cut as
// InParallelRanges cuts them and their values joined in the ranges' order
// after start: for a look through a large font that would otherwise stand
// on one thread between the steps that run on all (convertbench's rows).
template <typename Value, typename Of, typename Join>
Value JoinedInRanges(std::size_t count, std::size_t least, Value start, const Of& value, const Join& join)
{
    struct alignas(64) Range {
        Value value;
    };
    std::vector<Range> ranges(ParallelRanges(count, least), Range{start});
    InParallelRanges(count, least,
        [&](std::size_t part, std::size_t begin, std::size_t end) { ranges[part].value = value(begin, end); });
    for (const Range& range : ranges)
        start = join(start, range.value);
    return start;
}

// What work(begin, end, found) puts at the end of found for each range, as
// InParallelRanges cuts them, put together in the ranges' order: each
// range's list on a cache line of its own, as its thread writes it all the
// time, and the whole made room for once, not moved again at every growth:
// room for more items after them too.
template <typename Item, typename Work>
std::vector<Item> GatheredInRanges(std::size_t count, std::size_t least, const Work& work, std::size_t more = 0)
{
    struct alignas(64) Range {
        std::vector<Item> found;
    };
    std::vector<Range> ranges(ParallelRanges(count, least));
    InParallelRanges(count, least,
        [&](std::size_t part, std::size_t begin, std::size_t end) { work(begin, end, ranges[part].found); });
    std::size_t total = 0;
    for (const Range& range : ranges)
        total += range.found.size();
    std::vector<Item> gathered;
    gathered.reserve(total + more);
    for (Range& range : ranges)
        gathered.insert(
            gathered.end(), std::make_move_iterator(range.found.begin()), std::make_move_iterator(range.found.end()));
    return gathered;
}

} // namespace glyph
