/*
 * Checks two byte searches. The search for a last byte and its plain loop must both give the
 * answers of one table, while the search for a first match must agree with the standard find over
 * random texts.
 */
#include "text/ByteSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(ByteSearch, FindsTheLastByteAsTheLoopDoes)
{
    // The length is given because a string made from the pointer alone would end at the first NUL.
    // With it there are 4 bytes, the last NUL at 3.
    const std::string withNul("a\0b\0", 4);
    const struct {
        std::string_view text;
        char ch;
        std::size_t at;
    } cases[] = {
        {"", 'a', std::string_view::npos},
        {"abc", 'x', std::string_view::npos},
        {"abca", 'a', 3},
        {"abca", 'b', 1},
        {"\xff\xfe", '\xff', 0},
        {withNul, '\0', 3},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(glyph::FindLastByte(each.text, each.ch), each.at) << each.text;
        EXPECT_EQ(glyph::FindLastByteLoop(each.text, each.ch), each.at) << each.text;
    }
}

// Found by its last byte, a needle must still be found where find finds it:
// at the very start and end, overlapping itself, from every start.
TEST(ByteSearch, FindsTheFirstAsFindDoes)
{
    // A fixed seed, so that a failing round comes back on the next run.
    std::mt19937 random(7);
    const auto pick
        = [&random](std::size_t high) { return std::uniform_int_distribution<std::size_t>(0, high)(random); };
    const std::string alphabet = ";EC:\r\n";
    for (int round = 0; round < 2000; ++round) {
        std::string text(pick(40), ' ');
        for (char& ch : text)
            ch = alphabet[pick(alphabet.size() - 1)];
        const std::string needles[] = {";EC:", "::", ";;", "E", "", ";EC:;", text.substr(0, pick(text.size()))};
        for (const std::string& needle : needles) {
            // The start goes one past the end: at size() an empty needle is still found, at size()
            // + 1 not even that.
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(glyph::FindFirst(text, needle, from), std::string_view(text).find(needle, from))
                    << testing::PrintToString(text) << " " << testing::PrintToString(needle) << " from " << from;
            }
        }
    }
}
