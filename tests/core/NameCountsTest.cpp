/*
 * Runs a long random mix of counting up, counting down, bulk adding and clearing on a NameCounts
 * and mirrors each change in a std::map, which supplies the expected counts. A second map
 * remembers the number given to each counted name, so a number that changes while its name is in
 * use is noticed. A short test at the end covers a table that has held nothing yet.
 */
#include "block/NameCounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using glyph::NameCounts;

// Names counted up and down at random, many at once now and then, cleared now and
// then, checked against a plain map: the names that fall to zero are
// dropped only when the table grows, and a name must keep its count across
// every such move, long names too.
TEST(NameCounts, AgreeWithAPlainMapThroughGrowthAndClearing)
{
    std::mt19937 random(2024);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<std::string> pool;
    for (int i = 0; i < 3000; ++i)
        pool.push_back(
            i % 7 == 0 ? "a rather long name that is stored apart " + std::to_string(i) : "U+" + std::to_string(i));
    pool.emplace_back();
    NameCounts counts;
    std::map<std::string, int> plain;
    // A name keeps its number for as long as it is counted at all.
    std::map<std::string, NameCounts::Id> numbers;
    // Must run after plain has its new count. At zero the number is forgotten, so the name may
    // come back with another. Otherwise try_emplace stores the first id seen and leaves a stored
    // one alone, and the comparison fails if the id has changed.
    const auto keepsItsNumber = [&numbers, &plain](const std::string& name, NameCounts::Id id) {
        if (plain[name] == 0)
            return numbers.erase(name), true;
        return numbers.try_emplace(name, id).first->second == id;
    };
    for (int step = 0; step < 40'000; ++step) {
        const std::string& name = pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
        // Of 1000 values, 0 clears, 1 to 9 add in bulk and 10 to 499 count down, but a name at
        // zero goes up instead, so no count falls below zero.
        const int kind = pick(0, 999);
        if (kind == 0) {
            counts.Clear();
            plain.clear();
            numbers.clear();
        } else if (kind < 10) {
            std::vector<const std::string*> added(static_cast<std::size_t>(pick(0, 200)));
            std::string names;
            std::vector<std::uint32_t> ends;
            for (const std::string*& each : added) {
                each = &pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
                names += *each;
                // Names are joined without a separator, and ends holds the offset just past each:
                // "U+1" and "U+22" give "U+1U+22" with ends 3 and 7. An empty name adds no
                // characters, so its end equals its start.
                ends.push_back(static_cast<std::uint32_t>(names.size()));
                ++plain[*each];
            }
            std::vector<NameCounts::Id> ids(added.size());
            counts.CountAll(std::move(names), ends, ids);
            for (std::size_t i = 0; i < added.size(); ++i) {
                ASSERT_EQ(counts.NameOf(ids[i]), *added[i]) << "step " << step;
                ASSERT_TRUE(keepsItsNumber(*added[i], ids[i])) << *added[i] << ", step " << step;
            }
        } else if (plain[name] > 0 && kind < 500) {
            const NameCounts::Counted counted = counts.Add(name, -1);
            ASSERT_EQ(counted.count, --plain[name]) << "step " << step;
            // The id must still give the name when the count has just reached zero.
            ASSERT_EQ(counts.NameOf(counted.id), name) << "step " << step;
            ASSERT_TRUE(keepsItsNumber(name, counted.id)) << name << ", step " << step;
        } else {
            const NameCounts::Counted counted = counts.Add(name, 1);
            ASSERT_EQ(counted.count, ++plain[name]) << "step " << step;
            ASSERT_EQ(counts.CountOf(counted.id), plain[name]) << "step " << step;
            ASSERT_TRUE(keepsItsNumber(name, counted.id)) << name << ", step " << step;
        }
        if (step % 1000 == 0) {
            for (const std::string& each : pool)
                ASSERT_EQ(counts.Count(each), plain[each]) << each << ", step " << step;
        }
    }
}

TEST(NameCounts, AnEmptyTableCountsNothing)
{
    const NameCounts counts;
    EXPECT_EQ(counts.Count("A"), 0);
    NameCounts reserved;
    reserved.Reserve(100);
    EXPECT_EQ(reserved.Count(""), 0);
    EXPECT_EQ(reserved.Add("A", 2).count, 2);
    EXPECT_EQ(reserved.Count("A"), 2);
}
