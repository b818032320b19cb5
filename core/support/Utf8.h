#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

// Returned for a byte sequence that is not well-formed UTF-8.
inline constexpr char32_t BadCodePoint = 0xFFFFFFFF;

// Reads the code point at pos and moves pos past it. An ill-formed sequence
// gives BadCodePoint and is skipped as its longest well-formed beginning, or
// one byte, the way decoders replace it by one U+FFFD. pos must lie before
// the end of text.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Appends code, a scalar value (no surrogate, at most U+10FFFF), in UTF-8.
void AppendUtf8(std::string& text, char32_t code);

} // namespace glyph
