#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyph {

// The highest code a character can have.
inline constexpr char32_t LastCode = 0x10FFFF;

// A name's code: the name itself when it is one character, or a code
// written 0x41 or U+0041.
std::optional<char32_t> CodeOfName(std::string_view name);

// The name a character's block is given: the character itself, or its
// code (U+000A) where it could not stand in a header line.
std::string NameOfCode(char32_t code);

// A code as U+0041.
std::string CodeText(char32_t code);

} // namespace glyph
