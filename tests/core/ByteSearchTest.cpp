#include "ByteSearch.h"

#include <gtest/gtest.h>

#include <string>

TEST(ByteSearch, FindsTheLastByteAsTheLoopDoes)
{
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
