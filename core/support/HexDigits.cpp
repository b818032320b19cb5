#include "support/HexDigits.h"

#include <string_view>

namespace glyph {

namespace {

constexpr int DigitBits = 4;

} // namespace

// A value and a count of its digits: a swap writes a wrong width, which
// every export test of a hexadecimal table would show.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void PutHexDigits(std::string& text, unsigned value, int digits)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    for (int k = digits - 1; k >= 0; --k)
        text += Digits[value >> (DigitBits * k) & 0xFU];
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void PutLeastHexDigits(std::string& text, unsigned value, int digits)
{
    constexpr int MostDigits = 8;
    while (digits < MostDigits && (value >> (DigitBits * digits)) != 0)
        ++digits;
    PutHexDigits(text, value, digits);
}

std::string HexDigits(unsigned value, int digits)
{
    std::string text;
    PutLeastHexDigits(text, value, digits);
    return text;
}

} // namespace glyph
