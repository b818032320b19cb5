/*
 * Checks the two conversions between 32-bit integers and digit texts in bases 2 to 36, each
 * against fixed cases and then one against the other. Both answer an unusable base quietly, with
 * an empty text or with 0.
 */
#include "block/Radix.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using glyph::BaseToInt;
using glyph::IntToBase;

TEST(Radix, IntToBase)
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // minDigits pads with zeros but does not cut, and the sign is not counted: -5 with four digits
    // is "-0101", and 16 still takes five. The lowest value has no positive counterpart in 32
    // bits, so plain negation would overflow on it.
    const struct {
        std::int32_t value;
        std::uint8_t base, minDigits;
        const char* text;
    } cases[] = {
        {0, 2, 4, "0000"},
        {1, 2, 4, "0001"},
        {5, 2, 4, "0101"},
        {15, 2, 4, "1111"},
        {16, 2, 4, "10000"},
        {35, 2, 4, "100011"},
        {255, 16, 2, "FF"},
        {5, 16, 2, "05"},
        {71, 36, 2, "1Z"},
        {highest, 36, 2, "ZIK0ZJ"},
        // Negative values, short paddings and bases without digits.
        {-5, 2, 4, "-0101"},
        {lowest, 16, 2, "-80000000"},
        {0, 2, 0, "0"},
        {6, 2, 1, "110"},
        {5, 1, 4, ""},
        {5, 0, 4, ""},
        {5, 37, 4, ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(IntToBase(each.value, each.base, each.minDigits), each.text)
            << each.value << " in base " << int(each.base) << ", " << int(each.minDigits) << " digits";
}

TEST(Radix, BaseToInt)
{
    // Failure and a true zero both come back as 0. Size is judged by value, not length: 80000000
    // in base 16 is one more than the highest value and gives 0, while 300 zeros before 101 still
    // give 5.
    const struct {
        std::string text;
        std::uint8_t base;
        std::int32_t value;
    } cases[] = {
        {"", 2, 0},
        {"0000", 2, 0},
        {"0111", 2, 7},
        {"1000", 2, 8},
        {"1111", 2, 15},
        {"1Z", 36, 71},
        {"FF", 16, 255},
        {"7FFFFFFF", 16, 2147483647},
        // A digit at or above the base, or no digit at all, spoils the whole text.
        {"12", 2, 0},
        {"1z", 36, 0},
        {" 1", 2, 0},
        {"-1", 10, 0},
        {std::string("1\0", 2), 2, 0},
        {"\xC3\x94", 36, 0},
        // Past 32 bits, and bases without digits.
        {"80000000", 16, 0},
        {"ZZZZZZZ", 36, 0},
        {"11", 1, 0},
        {"11", 37, 0},
        {std::string(300, '0') + "101", 2, 5},
    };
    for (const auto& each : cases)
        EXPECT_EQ(BaseToInt(each.text, each.base), each.value) << '"' << each.text << "\" in base " << int(each.base);
}

TEST(Radix, BaseToIntReadsWhatIntToBaseWrites)
{
    for (std::uint8_t base = 2; base <= 36; ++base) {
        // 35 and 36 lie on either side of a new digit in base 36, "0Z" and "10". Padding to two
        // digits makes the reader meet leading zeros.
        for (std::int32_t value : {0, 1, 35, 36, 4095, 65536, 999999, 2147483647}) {
            EXPECT_EQ(BaseToInt(IntToBase(value, base, 2), base), value) << value << " in base " << int(base);
        }
    }
}
