#include "block/Radix.h"

#include <algorithm>
#include <limits>

namespace glyph {
namespace {

constexpr std::uint8_t MinBase = 2;
constexpr std::uint8_t MaxBase = 36;

bool IsBase(std::uint8_t base)
{
    return base >= MinBase && base <= MaxBase;
}

} // namespace

// The three numbers of the radix helper are told apart by their tests, which
// pin what each one does.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string IntToBase(std::int32_t value, std::uint8_t base, std::uint8_t minDigits)
{
    if (!IsBase(base))
        return {};
    // The magnitude is taken in 64 bits so that the most negative value has one.
    auto magnitude = static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
    std::string digits;
    do {
        digits += Digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    if (digits.size() < minDigits)
        digits.append(minDigits - digits.size(), '0');
    if (value < 0)
        digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::int32_t BaseToInt(std::string_view text, std::uint8_t base)
{
    if (!IsBase(base))
        return 0;
    std::int64_t result = 0;
    for (const char ch : text) {
        const auto digit = Digits.find(ch);
        if (digit == std::string_view::npos || digit >= base)
            return 0;
        result = result * base + static_cast<std::int64_t>(digit);
        if (result > std::numeric_limits<std::int32_t>::max())
            return 0;
    }
    return static_cast<std::int32_t>(result);
}

} // namespace glyph
