#pragma once

#include "block/Problem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glyph {

// The one wording of every problem, in Hungarian.

// A problem as a line of a list of checks over a font. nameOf gives the
// name of the character at a place, empty for one without a name, which
// is then called by its place ("a 3. karakter").
std::string ProblemText(const Problem& problem, const std::function<std::string_view(std::size_t)>& nameOf);
// The same, put at the end of text.
void PutProblemText(
    std::string& text, const Problem& problem, const std::function<std::string_view(std::size_t)>& nameOf);

// A problem as a sentence told of one character beside its picture, which
// names the character already.
std::string MarkText(const Problem& problem);

} // namespace glyph
