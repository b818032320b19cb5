/*
 * Checks how a text in memory is split into lines, how a line is appended to it, and how its
 * searches answer. One table of texts and expected lines serves both the splitting test and an
 * appending test. The searches are held against the base class's own versions, and an appended
 * text against a fresh object built from the same characters, so in both places a second way to
 * the answer is the reference.
 */
#include "text/MemoryOutputLines.h"

#include "FoundLines.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using glyph::MemoryOutputLines;
using glyph::OutputLines;

namespace {

using Lines = std::vector<std::string>;

// A CR directly before an LF makes one break with it, but an LF before a CR makes two: "a\n\rb"
// gives "a", "" and "b". A break at the very end opens no further line. The last text is given its
// length, 5, because a plain literal would end at the NUL.
const struct {
    std::string text;
    Lines lines;
} BreakCases[] = {
    {"", {}},
    {"a", {"a"}},
    {"a\r\n", {"a"}},
    {"a\r\n\r\n", {"a", ""}},
    {"\r\n", {""}},
    {"a\r\nb", {"a", "b"}},
    {"a\nb\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},
    {"a\r\r\nb", {"a", "", "b"}},
    {"a\n\rb", {"a", "", "b"}},
    {"a\r\n\nb\r", {"a", "", "b"}},
    {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
};

} // namespace

TEST(MemoryOutputLines, EveryKindOfBreakEndsOneLine)
{
    for (const auto& each : BreakCases)
        EXPECT_EQ(MemoryOutputLines(each.text).Lines(), each.lines) << testing::PrintToString(each.text);
}

TEST(MemoryOutputLines, IndexesOutsideTheTextReadEmpty)
{
    const MemoryOutputLines output("a\r\nb");
    for (const int index : {-1, 2, 3, INT_MAX, INT_MIN})
        EXPECT_EQ(output.Line(index), "") << index;
}

TEST(MemoryOutputLines, AppendEndsTheLastLineFirstAndWritesCrLf)
{
    const struct {
        std::string text, line, after;
    } cases[] = {
        {"", "x", "x\r\n"},
        {"", "", "\r\n"},
        {"a", "x", "a\r\nx\r\n"},
        {"a\r\n", "x", "a\r\nx\r\n"},
        {"a\n", "x", "a\nx\r\n"},
        {"a\r", "x", "a\rx\r\n"},
    };
    for (const auto& each : cases) {
        MemoryOutputLines output(each.text);
        output.Append(each.line);
        EXPECT_EQ(output.Text(), each.after) << testing::PrintToString(each.text);
    }
}

TEST(MemoryOutputLines, AppendKeepsTheLinesThereAndReadsLikeAFreshText)
{
    // Some of these begin with a break or hold one. After a text ending in CR, an appended LF
    // could join it into a single break, so the lines must come out as a reading of the whole text
    // gives them.
    const std::string appended[] = {"x", "", "\n", "\nx", "x\ry", "\r\n\r\n"};
    for (const auto& each : BreakCases) {
        for (const auto& line : appended) {
            MemoryOutputLines output(each.text);
            output.Append(line);
            const Lines lines = output.Lines();
            const auto context = testing::PrintToString(each.text) + " + " + testing::PrintToString(line);
            ASSERT_GE(lines.size(), each.lines.size()) << context;
            EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(each.lines.size())), each.lines)
                << context;
            EXPECT_EQ(lines, MemoryOutputLines(output.Text()).Lines()) << context;
        }
    }
}

// The bulk searches must find exactly the lines that reading one line at a
// time finds, from any start, and a sweep must stop where it is told to.
TEST(MemoryOutputLines, SearchesAgreeWithReadingLineByLine)
{
    const std::string texts[] = {
        "",
        ";EC:A",
        "x;EC:\r\n;EC\r\n:\r\n;EC:;EC:\n\n;E\rC:;EC:",
        "RETLW\r\n;CHAR [;]\r\n;EC:AAA\r\n;;;\r\n;EC",
        "EC:\rEC:\nEC:\r\nEC:",
        "\n;EC:\r\n\r\n;EC:\n\r;EC:\r\r\n;EC:\r;EC:",
    };
    // No line can hold a needle with a break in it, though ";EC\r\n:" does stand in one of the raw
    // texts above.
    const std::string needles[] = {";EC:", "EC:", ";", "", ";EC\r\n:", "\n", ";EC:;EC:", "Z"};
    for (const auto& text : texts) {
        const MemoryOutputLines output(text);
        for (const auto& needle : needles) {
            // INT_MIN and INT_MAX would overflow if a search simply stepped one line down or up
            // from them.
            for (int from : {INT_MIN, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 100, INT_MAX}) {
                const auto context = testing::PrintToString(text) + " " + testing::PrintToString(needle) + " from "
                    + std::to_string(from);
                EXPECT_EQ(output.FindBefore(needle, from), output.OutputLines::FindBefore(needle, from)) << context;
                EXPECT_EQ(output.FindAfter(needle, from), output.OutputLines::FindAfter(needle, from)) << context;
                for (const std::size_t limit : {std::size_t{2}, SIZE_MAX}) {
                    EXPECT_EQ(
                        CollectFound([&](const LineFound& found) { output.FindEach(needle, from, found); }, limit),
                        CollectFound(
                            [&](const LineFound& found) { output.OutputLines::FindEach(needle, from, found); }, limit))
                        << context << " up to " << limit;
                }
            }
        }
    }
}
