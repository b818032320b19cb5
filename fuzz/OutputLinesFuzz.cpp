// Fuzzes the line index of MemoryOutputLines and its bulk searches.
//
// Input layout:
//   byte 0          needle length, modulo 8
//   next bytes      the needle
//   next 4 bytes    a start for FindBefore (little-endian int32)
//   next 4 bytes    a start for FindAfter (little-endian int32)
//   next byte       number of lines to append, modulo 4
//   for each line   a length byte, modulo 16, and that many bytes
//   the rest        the text the output starts with

#include "FuzzSupport.h"
#include "ReferenceLines.h"

#include "text/MemoryOutputLines.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool EndsInBreak(std::string_view text)
{
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

void CheckLines(const glyph::MemoryOutputLines& output, const std::vector<std::string>& expected, std::string_view how)
{
    const std::string what(how);
    FUZZ_CHECK(output.Count() == static_cast<int>(expected.size()),
        what + ": " + std::to_string(output.Count()) + " lines, expected " + std::to_string(expected.size()) + " in "
            + fuzz::Hex(output.Text()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int index = static_cast<int>(i);
        FUZZ_CHECK(output.Line(index) == expected[i],
            what + ": line " + std::to_string(i) + " is " + fuzz::Hex(output.Line(index)) + ", expected "
                + fuzz::Hex(expected[i]));
        FUZZ_CHECK(output.LineView(index) == expected[i], what + ": view of line " + std::to_string(i));
    }
    for (const int outside : {INT_MIN, -1, output.Count(), output.Count() + 1, INT_MAX}) {
        FUZZ_CHECK(output.Line(outside).empty(), what + ": line " + std::to_string(outside) + " is not empty");
        FUZZ_CHECK(output.LineView(outside).empty(), what + ": view of line " + std::to_string(outside));
    }
}

// The starts worth trying: the ends of int, the ends of the lines and just
// past them, the input's own, and those folded into the lines.
std::vector<int> EdgeStarts(int count, std::int32_t before, std::int32_t after)
{
    std::vector<int> starts = {INT_MIN, INT_MIN + 1, -2, -1, 0, 1, count - 2, count - 1, count, count + 1, count + 1000,
        INT_MAX - 1, INT_MAX, before, after};
    const std::int64_t span = std::int64_t{count} + 3;
    for (const std::int32_t start : {before, after})
        starts.push_back(static_cast<int>((start % span + span) % span) - 1);
    return starts;
}

// Both searches against a reference over lines split apart from the output,
// at every start over few lines; the base class's line-by-line fallbacks
// copy each line they pass, so they are held to it at the edge starts only.
void CheckSearches(const glyph::MemoryOutputLines& output, const std::vector<std::string>& lines,
    const std::string& needle, std::int32_t before, std::int32_t after)
{
    std::vector<int> starts = EdgeStarts(output.Count(), before, after);
    const std::size_t edges = starts.size();
    if (output.Count() <= 64) {
        for (int start = -1; start <= output.Count() + 1; ++start)
            starts.push_back(start);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int start = starts[i];
        // Only put together when a check fails: the text may be long.
        const auto where = [&] {
            return ": needle " + fuzz::Hex(needle) + " start " + std::to_string(start) + " text "
                + fuzz::Hex(output.Text());
        };
        const int expectedBefore = fuzz::FindBefore(lines, needle, start);
        const int bulkBefore = output.FindBefore(needle, start);
        FUZZ_CHECK(bulkBefore == expectedBefore,
            "FindBefore gave " + std::to_string(bulkBefore) + ", expected " + std::to_string(expectedBefore) + where());
        const int expectedAfter = fuzz::FindAfter(lines, needle, start);
        const int bulkAfter = output.FindAfter(needle, start);
        FUZZ_CHECK(bulkAfter == expectedAfter,
            "FindAfter gave " + std::to_string(bulkAfter) + ", expected " + std::to_string(expectedAfter) + where());
        if (i < edges) {
            const int fallbackBefore = output.OutputLines::FindBefore(needle, start);
            FUZZ_CHECK(fallbackBefore == expectedBefore,
                "fallback FindBefore gave " + std::to_string(fallbackBefore) + ", expected "
                    + std::to_string(expectedBefore) + where());
            const int fallbackAfter = output.OutputLines::FindAfter(needle, start);
            FUZZ_CHECK(fallbackAfter == expectedAfter,
                "fallback FindAfter gave " + std::to_string(fallbackAfter) + ", expected "
                    + std::to_string(expectedAfter) + where());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::string needle(input.Field(8));
    const std::int32_t before = input.Int32();
    const std::int32_t after = input.Int32();
    std::vector<std::string> appends(input.Byte() % 4);
    for (std::string& line : appends)
        line = input.Field(16);
    const std::string text(input.Rest());

    glyph::MemoryOutputLines output(text);
    std::vector<std::string> lines = fuzz::SplitLines(text);
    CheckLines(output, lines, "read");

    // Besides the input's needle: a piece of the text itself, so that
    // matches are common, none at all, and breaks, which no line can hold.
    std::vector<std::string> needles = {needle, "", "\r", "\n", "\r\n"};
    if (!text.empty()) {
        const std::size_t from = static_cast<std::uint32_t>(after) % text.size();
        needles.push_back(text.substr(from, needle.empty() ? 1 : needle.size()));
    }
    for (const std::string& chosen : needles)
        CheckSearches(output, lines, chosen, before, after);

    std::string expectedText = text;
    for (const std::string& line : appends) {
        const std::vector<std::string> old = output.Lines();
        if (!expectedText.empty() && !EndsInBreak(expectedText))
            expectedText += "\r\n";
        expectedText += line + "\r\n";
        output.Append(line);
        FUZZ_CHECK(output.Text() == expectedText,
            "appending " + fuzz::Hex(line) + " gave " + fuzz::Hex(output.Text()) + ", expected "
                + fuzz::Hex(expectedText));

        lines = fuzz::SplitLines(expectedText);
        CheckLines(output, lines, "appended");
        CheckLines(glyph::MemoryOutputLines(expectedText), lines, "reread");
        for (std::size_t i = 0; i < old.size(); ++i) {
            FUZZ_CHECK(output.Line(static_cast<int>(i)) == old[i],
                "appending " + fuzz::Hex(line) + " changed line " + std::to_string(i));
        }
        if (line.find_first_of("\r\n") == std::string::npos) {
            FUZZ_CHECK(output.Count() == static_cast<int>(old.size()) + 1 && output.Line(output.Count() - 1) == line,
                "appending " + fuzz::Hex(line) + " did not make it the last line");
        }
    }
    if (!appends.empty()) {
        for (const std::string& chosen : needles)
            CheckSearches(output, lines, chosen, before, after);
    }
    return 0;
}
