#pragma once

#include <cstddef>
#include <functional>

namespace glyph {

// How many parts work that can be cut up is best cut into here: one for
// each thread the machine runs at once.
std::size_t ParallelParts();

// Runs work(part) for every part below parts, each on a thread of its own,
// the first on the caller's, and returns once all have ended. What a part
// throws is thrown again here, after all have ended; where no thread can be
// started, the parts run one after another on the caller's.
void InParallel(std::size_t parts, const std::function<void(std::size_t)>& work);

} // namespace glyph
