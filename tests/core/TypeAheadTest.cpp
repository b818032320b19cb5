#include "block/TypeAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyph;

TEST(TypeAhead, FindsTheNameTypedWithItsCaseBeforeAnyOther)
{
    const std::vector<std::string> names{"o", "O", "Ő", "ő", "S", "Sz", "sz", "Ö", "O"};
    const auto nameOf = [&names](int k) { return std::optional<std::string_view>(names[static_cast<std::size_t>(k)]); };
    const struct {
        const char* typed;
        int current;
        int expected;
    } cases[] = {
        {"O", 1, 1}, // O just loaded, O typed: O itself, not the o after it
        {"O", 0, 1}, // from o: the O
        {"o", 1, 0}, // o after O
        {"Ő", 1, 2}, // Ő after O, and not Ö
        {"ő", 2, 3}, {"Sz", 0, 5}, // a name of two letters, with its case
        {"sz", 0, 6}, {"S", 0, 4}, // S named exactly, before Sz that begins with it
        {"OO", 1, 8}, // the letter again: the next O
        {"OO", 8, 1}, // and round to the first
        {"Ű", 0, -1}, // no such name
    };
    for (const auto& each : cases)
        EXPECT_EQ(TypeAheadChoice(static_cast<int>(names.size()), nameOf, each.typed, each.current), each.expected)
            << each.typed << " from " << each.current;
}

TEST(TypeAhead, AnyCaseOnlyWhenTheTypedCaseIsNowhere)
{
    const std::vector<std::string> names{"x", "Őz", "a"};
    const auto nameOf = [&names](int k) { return std::optional<std::string_view>(names[static_cast<std::size_t>(k)]); };
    EXPECT_EQ(TypeAheadChoice(3, nameOf, "ő", 0), 1);
    EXPECT_EQ(TypeAheadChoice(3, nameOf, "A", 0), 2);
    EXPECT_EQ(SmallCase("ÁRVÍZTŰRŐ Ÿ"), "árvíztűrő ÿ");
    // A character without a header has no name to find.
    EXPECT_EQ(TypeAheadChoice(
                  1, [](int) { return std::optional<std::string_view>(); }, "a", 0),
        -1);
}
