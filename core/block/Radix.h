#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glyph {

// The digit table of every base from 2 to 36; a digit's value is its
// position. Only upper-case letters are digits.
inline constexpr std::string_view Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// value in base, most significant digit first, padded with "0" to at least
// minDigits digits and never cut. A negative value is written as "-" and the
// digits of its magnitude; at least one digit is always written; a base
// outside 2 … 36 gives the empty text.
std::string IntToBase(std::int32_t value, std::uint8_t base, std::uint8_t minDigits);

// The value of text read in base. A character that is no digit of that base,
// a value beyond the signed 32-bit range and a base outside 2 … 36 all give 0.
std::int32_t BaseToInt(std::string_view text, std::uint8_t base);

} // namespace glyph
