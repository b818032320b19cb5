/*
 * Checks the line store against a plain vector of strings that is edited the same way and searched
 * by simple loops. The loops at the top give the expected search answers, and one shared
 * comparison reads the store forwards, backwards and out of range before running its searches
 * against them. Tests that load text whole, load it in pieces or edit it at random feed that
 * comparison. The remaining ones pin exact line numbers after edits, clamped indexes and a ceiling
 * on memory use.
 */
#include "text/LineStore.h"

#include "FoundLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using glyph::LineStore;

namespace {

// The answers of a plain list of lines, read one at a time.
int NaiveFindBefore(const std::vector<std::string>& lines, std::string_view needle, int before)
{
    // The bound is exclusive and clamped to the list, so a start past the end searches every line
    // and one at or below 0 searches none. An empty needle matches the first line looked at.
    for (int index = std::min(before, static_cast<int>(lines.size())) - 1; index >= 0; --index) {
        if (lines[static_cast<std::size_t>(index)].find(needle) != std::string::npos)
            return index;
    }
    return -1;
}

int NaiveFindAfter(const std::vector<std::string>& lines, std::string_view needle, int after)
{
    for (long long index = std::max(after + 1LL, 0LL); index < std::ssize(lines); ++index) {
        if (lines[static_cast<std::size_t>(index)].find(needle) != std::string::npos)
            return static_cast<int>(index);
    }
    return -1;
}

// The list must hold at least one line, because its back() is read. A failed ASSERT leaves only
// this function, so a caller that loops has to check for it itself.
void ExpectSame(const LineStore& store, const std::vector<std::string>& lines, const std::string& step)
{
    ASSERT_EQ(store.Count(), static_cast<int>(lines.size())) << step;
    for (int index = 0; index < store.Count(); ++index)
        ASSERT_EQ(store.Line(index), lines[static_cast<std::size_t>(index)]) << step << ", line " << index;
    // Backwards and in leaps too, so that each read lands away from the
    // chunk of the one before.
    for (int index = store.Count() - 1; index >= 0; index -= 1 + index % 97)
        ASSERT_EQ(store.Line(index), lines[static_cast<std::size_t>(index)]) << step << ", line " << index;
    EXPECT_EQ(store.LastLine(), lines.back()) << step;
    EXPECT_EQ(store.Line(-1), "");
    EXPECT_EQ(store.Line(store.Count()), "");
    const int count = store.Count();
    // The empty needle matches every line. The last needle spans a line break and so must never
    // match, even where one line ends in "EC:" and the next begins with "x".
    for (const std::string_view needle : {";EC:", "x", "", "EC:\nx"}) {
        for (const int from : {-1, 0, 1, count / 3, count / 2, count - 1, count, count + 5}) {
            ASSERT_EQ(store.FindBefore(needle, from), NaiveFindBefore(lines, needle, from))
                << step << ", before " << from << " '" << needle << "'";
            ASSERT_EQ(store.FindAfter(needle, from), NaiveFindAfter(lines, needle, from))
                << step << ", after " << from << " '" << needle << "'";
        }
        for (const int from : {INT_MIN, -1, count / 3, count - 1, INT_MAX}) {
            FoundLines naive;
            for (int line = NaiveFindAfter(lines, needle, from); line >= 0; line = NaiveFindAfter(lines, needle, line))
                naive.emplace_back(line, line > 0 ? lines[static_cast<std::size_t>(line) - 1] : "");
            ASSERT_EQ(
                CollectFound([&](const LineFound& found) { store.FindEach(needle, from, found); }, SIZE_MAX), naive)
                << step << ", each after " << from << " '" << needle << "'";
            // The resize can only shorten the list, so a search capped at three must give exactly
            // the first three hits, or all of them when there are fewer.
            naive.resize(std::min<std::size_t>(naive.size(), 3));
            ASSERT_EQ(CollectFound([&](const LineFound& found) { store.FindEach(needle, from, found); }, 3), naive)
                << step << ", three after " << from << " '" << needle << "'";
        }
    }
}

} // namespace

TEST(LineStore, AssignPartsAtEveryBreak)
{
    // A break at the very end opens one more, empty line, and only "\n" parts lines: a "\r" stays
    // in its text.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"\n\n", {"", "", ""}},
        {"a\r\nb", {"a\r", "b"}},
    };
    for (const auto& each : cases) {
        LineStore store;
        store.Assign(each.text);
        ExpectSame(store, each.lines, each.text);
    }
}

// Each piece is handed out in one buffer, overwritten by the next, as a
// reader converting a large text a slice at a time hands them out.
TEST(LineStore, PiecesAreTheirLinesOneAfterAnother)
{
    std::string many;
    for (int line = 0; line < 20'000; ++line)
        many += "line " + std::to_string(line) + (line % 7 == 6 ? "" : "\n");
    std::vector<std::string> manyPieces;
    for (std::size_t at = 0; at < many.size();) {
        // Cuts at the first break 50,000 or more bytes on and drops that break, since the end of a
        // piece already ends a line. Keeping it would add an empty line, as the "a\n", "b" case
        // shows.
        const std::size_t end = std::min(many.find('\n', at + 50'000), many.size());
        manyPieces.push_back(many.substr(at, end - at));
        at = end + 1;
    }
    const struct {
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {""}},
        {{""}, {""}},
        {{"", ""}, {"", ""}},
        {{"a", "b\nc"}, {"a", "b", "c"}},
        {{"a\n", "b"}, {"a", "", "b"}},
        {manyPieces, {}},
    };
    for (const auto& each : cases) {
        std::vector<std::string> lines = each.lines;
        // An empty list of lines marks the large case, whose expected lines are split from the
        // whole text here.
        if (lines.empty()) {
            for (std::size_t at = 0;;) {
                const std::size_t end = std::min(many.find('\n', at), many.size());
                lines.push_back(many.substr(at, end - at));
                if (end == many.size())
                    break;
                at = end + 1;
            }
        }
        LineStore store;
        std::size_t next = 0;
        std::string buffer;
        store.AssignPieces([&]() -> std::optional<std::string_view> {
            if (next == each.pieces.size())
                return std::nullopt;
            buffer = each.pieces[next++];
            return buffer;
        });
        ExpectSame(store, lines, std::to_string(each.pieces.size()) + " pieces");
    }
}

// Random edits over many chunks, with lines longer than a chunk among them,
// each followed by a comparison of every line and both searches with a
// plain list of lines edited alike.
TEST(LineStore, EditsAgreeWithAPlainList)
{
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 random(20261214);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto makeLine = [&]() -> std::string {
        switch (pick(0, 29)) {
        case 0:
            return ";EC:" + std::string(36, 'A');
        case 1:
            return std::string(LineStore::ChunkBytes + static_cast<std::size_t>(pick(0, 3000)), 'x');
        case 2:
            return "";
        default:
            return "RETLW B'" + std::to_string(pick(0, 99999)) + "'";
        }
    };

    // The first edit assumes that a store never assigned to already holds one empty line, like the
    // list beside it.
    LineStore store;
    std::vector<std::string> lines{""};
    for (int step = 0; step < 400; ++step) {
        const int count = static_cast<int>(lines.size());
        const int first = pick(0, count);
        // Removal stops at the end of the list, which keeps the erase below in range: with 10
        // lines and first at 8, at most 2 go. Every 60th step may remove everything from first on.
        const int removed = pick(0, std::min(count - first, step % 60 == 0 ? count : 5));
        std::vector<std::string> added(static_cast<std::size_t>(pick(0, step % 25 == 0 ? 1500 : 4)));
        for (std::string& line : added)
            line = makeLine();
        store.Replace(first, removed, added);
        lines.erase(lines.begin() + first, lines.begin() + first + removed);
        lines.insert(lines.begin() + first, added.begin(), added.end());
        ExpectSame(store, lines, "step " + std::to_string(step));
        if (HasFatalFailure())
            return;
    }
}

// A search passes over the chunks it found to lack the needle before, but
// only while they are as they were: a line edited into one, a key typed or
// a chunk packed anew, is found by the next search; and another needle is
// looked for in every chunk.
TEST(LineStore, AChunkFoundWithoutTheNeedleIsSearchedAgainOnceEdited)
{
    std::string text = ";EC:top\n";
    for (int line = 1; line < 40'000; ++line)
        text += "RETLW B'10001'\n";
    text += ";EC:bottom";
    LineStore store;
    store.Assign(text);
    const int last = store.Count() - 1;
    const auto expectRecordsAt = [&](int above, int below, const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(store.FindBefore(";EC:", last), above);
        EXPECT_EQ(store.FindAfter(";EC:", 0), below);
    };
    expectRecordsAt(0, last, "first searched");
    expectRecordsAt(0, last, "searched again");
    store.Replace(20'000, 1, std::vector<std::string>{"x ;EC:typed"});
    expectRecordsAt(20'000, 20'000, "a key typed");
    store.Replace(20'000, 1, std::vector<std::string>{"RETLW B'10001'"});
    expectRecordsAt(0, last, "the key taken back");
    std::vector<std::string> many(5'000, "RETLW B'10001'");
    many.back() = ";EC:pasted";
    store.Replace(30'000, 1, many);
    expectRecordsAt(34'999, 34'999, "a paste packed anew");
    EXPECT_EQ(store.FindBefore("B'10001'", 3), 2);
    EXPECT_EQ(store.FindAfter("bottom", 0), store.Count() - 1);
}

TEST(LineStore, ReplacePullsIndexesIntoTheList)
{
    LineStore store;
    store.Assign("a\nb");
    const std::vector<std::string> added{"c"};
    // The start is pulled back to 2, where nothing is left to remove, so the line is appended.
    store.Replace(10, 3, added);
    ExpectSame(store, {"a", "b", "c"}, "past the end");
    // Removing every line leaves a count of 0, unlike assigning "", which leaves one empty line.
    store.Replace(-4, 100, {});
    EXPECT_EQ(store.Count(), 0);
    store.Replace(0, 0, added);
    ExpectSame(store, {"c"}, "into an empty list");
}

TEST(LineStore, CostsItsBytesAndFourMoreALine)
{
    LineStore store;
    std::string text;
    for (int line = 0; line < 100'000; ++line)
        text += "RETLW B'01110'\n";
    store.Assign(text);
    const std::size_t perLine = 4;
    // Each line is 15 bytes with its break, so the text is 1,500,000 bytes. Four bytes for each of
    // 100,001 lines, one extra byte and a fiftieth of slack bring the limit to 1,930,005.
    EXPECT_LE(store.Bytes(), text.size() + 1 + 100'001 * perLine + text.size() / 50);
}
