#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace glyph {

// The character a name typed into a list of characters leads to, as a font's
// user means it: one named exactly as typed, with its case, first; then one
// whose name begins with it, with its case; only then the same with any case
// (Ő and ő alike). A letter typed again and again ("OO") goes on to the next
// character of that letter's name after current, and round to the first.
// nameOf gives each character's name, nothing for one without; -1 for none.
int TypeAheadChoice(
    int count, const std::function<std::optional<std::string_view>(int)>& nameOf, std::string_view typed, int current);

// The text with its letters in small case, for the Latin letters a font
// names its characters with (A–Z, À–Þ, Latin Extended-A).
std::string SmallCase(std::string_view text);

} // namespace glyph
