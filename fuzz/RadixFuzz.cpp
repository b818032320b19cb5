// Fuzzes IntToBase and BaseToInt.
//
// Input layout:
//   bytes 0 … 3     the value (little-endian int32)
//   byte 4          the base, any byte
//   byte 5          the least number of digits, any byte
//   the rest        a text to read in that base

#include "FuzzSupport.h"

#include "block/Radix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBase(int base)
{
    return base >= 2 && base <= 36;
}

// The value of a digit character, or -1; worked out from the character
// classes rather than from the core's digit table.
int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A' + 10;
    return -1;
}

// Nothing for a text that is not a number that fits in int32.
std::optional<std::int32_t> ReadNumber(std::string_view text, int base)
{
    if (!IsBase(base))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char ch : text) {
        const int digit = DigitValue(ch);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

void CheckWritten(std::int32_t value, int base, std::uint8_t minDigits)
{
    const std::string written = glyph::IntToBase(value, static_cast<std::uint8_t>(base), minDigits);
    const auto where = [&] {
        return std::to_string(value) + " in base " + std::to_string(base) + " with " + std::to_string(minDigits)
            + " digits gave \"" + written + "\"";
    };
    if (!IsBase(base)) {
        FUZZ_CHECK(written.empty(), where());
        return;
    }
    const bool negative = value < 0;
    FUZZ_CHECK(written.starts_with('-') == negative, where());
    const std::string_view digits = std::string_view(written).substr(negative ? 1 : 0);
    FUZZ_CHECK(!digits.empty() && digits.size() >= minDigits, where());

    // The digits say the magnitude, and a leading zero is only ever padding.
    std::uint64_t magnitude = 0;
    for (const char ch : digits) {
        const int digit = DigitValue(ch);
        FUZZ_CHECK(digit >= 0 && digit < base, where());
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Past 2^33 the text is wrong anyway, and the sum must not wrap.
        FUZZ_CHECK(magnitude <= (std::uint64_t{1} << 33), where());
    }
    const std::uint64_t expected
        = negative ? static_cast<std::uint64_t>(-std::int64_t{value}) : static_cast<std::uint64_t>(value);
    FUZZ_CHECK(magnitude == expected, where());
    if (digits.size() > std::max<std::size_t>(minDigits, 1))
        FUZZ_CHECK(digits.front() != '0', where() + ": unasked-for leading zero");

    // Read back: the number for a non-negative value, and 0 for the minus
    // sign, which is no digit.
    const std::int32_t read = glyph::BaseToInt(written, static_cast<std::uint8_t>(base));
    FUZZ_CHECK(read == (negative ? 0 : value), where() + " read back as " + std::to_string(read));
}

void CheckRead(std::string_view text, int base)
{
    const std::optional<std::int32_t> expected = ReadNumber(text, base);
    const std::int32_t read = glyph::BaseToInt(text, static_cast<std::uint8_t>(base));
    const auto where = [&] {
        return "\"" + fuzz::Hex(text) + "\" (hex) in base " + std::to_string(base) + " read as " + std::to_string(read);
    };
    FUZZ_CHECK(read == expected.value_or(0), where() + ", expected " + std::to_string(expected.value_or(0)));

    // A number written back with as many digits as it was read from is the
    // same text, leading zeros and all.
    if (expected.has_value() && !text.empty() && text.size() <= 255) {
        const std::string written
            = glyph::IntToBase(read, static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(text.size()));
        FUZZ_CHECK(written == text, where() + ", written back as \"" + written + "\"");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::int32_t value = input.Int32();
    const std::uint8_t base = input.Byte();
    const std::uint8_t minDigits = input.Byte();
    const std::string_view text = input.Rest();

    // Writing is cheap, so every base byte is tried, not only the input's.
    for (int everyBase = 0; everyBase <= 255; ++everyBase)
        CheckWritten(value, everyBase, minDigits);

    CheckRead(text, base);
    for (const int commonBase : {2, 10, 16, 36})
        CheckRead(text, commonBase);
    return 0;
}
