#include "NameCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using glyph::NameCounts;

// Names counted up and down at random, a batch now and then, cleared now and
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
    for (int step = 0; step < 40'000; ++step) {
        const std::string& name = pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
        const int kind = pick(0, 999);
        if (kind == 0) {
            counts.Clear();
            plain.clear();
        } else if (kind < 10) {
            NameCounts::Batch batch(counts);
            for (int i = pick(0, 200); i > 0; --i) {
                const std::string& added = pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
                batch.Add(added);
                ++plain[added];
            }
        } else if (plain[name] > 0 && kind < 500) {
            ASSERT_EQ(counts.Add(name, -1), --plain[name]) << "step " << step;
        } else {
            ASSERT_EQ(counts.Add(name, 1), ++plain[name]) << "step " << step;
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
    EXPECT_EQ(reserved.Add("A", 2), 2);
    EXPECT_EQ(reserved.Count("A"), 2);
}
