#pragma once

#include <cstddef>
#include <string_view>

namespace glyph {

// Returned for a byte sequence that is not well-formed UTF-8.
inline constexpr char32_t BadCodePoint = 0xFFFFFFFF;

// Reads the code point at pos and moves pos past it. An ill-formed sequence
// gives BadCodePoint and is skipped as its longest well-formed beginning, or
// one byte, the way decoders replace it by one U+FFFD. pos must lie before
// the end of text.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

} // namespace glyph
