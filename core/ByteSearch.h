#pragma once

#include <cstddef>
#include <string_view>

namespace glyph {

// The position of the last ch in text, or npos: memrchr where the C library
// has it, FindLastByteLoop where it has not.
std::size_t FindLastByte(std::string_view text, char ch);
std::size_t FindLastByteLoop(std::string_view text, char ch);

} // namespace glyph
