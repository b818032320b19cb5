// Fuzzes rewriting every block of an output with other texts. The lines of
// no block never change, the number of lines stays, and each edit holds
// only lines that change; and wherever the
// rewritten output reads as the same blocks with the new texts, rewriting it
// back gives every block as the writer writes it with the first texts.
//
// Input layout, for the texts blocks are found with and then those they
// are written with:
//   byte + bytes    comment sign: a length byte, modulo 4, then the text
//   byte + bytes    data line start, length modulo 12
//   byte + bytes    data line end, length modulo 4
// and the rest is the output's text. Line breaks are taken out of the texts,
// as the edit boxes they come from never hold one.

#include "FuzzSupport.h"

#include "block/BlockEdits.h"
#include "block/FontIndex.h"
#include "block/OutputSettings.h"
#include "block/RewritePlan.h"
#include "text/MemoryOutputLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::erase_if(line, [](char ch) { return ch == '\r' || ch == '\n'; });
    return line;
}

glyph::OutputSettings ReadSettings(fuzz::ByteReader& input)
{
    glyph::OutputSettings settings;
    settings.commentSign = OneLine(input.Field(4));
    settings.dataLineStart = OneLine(input.Field(12));
    settings.dataLineEnd = OneLine(input.Field(4));
    return settings;
}

glyph::MemoryOutputLines Holding(const std::vector<std::string>& lines)
{
    glyph::MemoryOutputLines output;
    output.ReplaceLines(0, output.Count(), lines);
    return output;
}

// The same characters at the same places, as the rewrite writes them: the
// checks of hand edits may differ, as the rewrite mends those.
bool SameBlocks(const glyph::FontIndex& first, const glyph::FontIndex& second)
{
    const std::vector<glyph::FontCharacter> firstCharacters = first.Characters();
    const std::vector<glyph::FontCharacter> secondCharacters = second.Characters();
    return std::equal(firstCharacters.begin(), firstCharacters.end(), secondCharacters.begin(), secondCharacters.end(),
        [](const glyph::FontCharacter& a, const glyph::FontCharacter& b) {
            return a.recordLine == b.recordLine && a.hasHeader == b.hasHeader && a.name == b.name && a.width == b.width
                && a.height == b.height && a.cells == b.cells;
        });
}

std::string Shown(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n    " + fuzz::Hex(line);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const glyph::OutputSettings from = ReadSettings(input);
    const glyph::OutputSettings to = ReadSettings(input);
    const glyph::MemoryOutputLines output{std::string(input.Rest())};
    const std::vector<std::string> lines = output.Lines();

    glyph::FontIndex found;
    found.Rebuild(output, from);
    const std::vector<std::string> rewritten = glyph::RewriteBlocks(output, {.from = from, .to = to});
    FUZZ_CHECK(rewritten.size() == lines.size(),
        std::to_string(lines.size()) + " lines became " + std::to_string(rewritten.size()) + ":" + Shown(rewritten));
    std::vector<bool> inBlock(lines.size());
    for (const glyph::FontCharacter& character : found.Characters()) {
        for (int line = character.FirstLine(); line <= character.LastLine(); ++line)
            inBlock[static_cast<std::size_t>(line)] = true;
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        FUZZ_CHECK(inBlock[line] || rewritten[line] == lines[line],
            "line " + std::to_string(line) + " of no block changed: " + fuzz::Hex(lines[line]) + " became "
                + fuzz::Hex(rewritten[line]));
    }

    // Each edit reaches from a changed line to a changed line, so that what
    // undoing it keeps is only what changed.
    const auto plan = glyph::PlanRewrite(output, {.from = from, .to = to});
    for (const glyph::Rewrite::Block& block : plan->blocks) {
        const glyph::BlockEdit& edit = block.edit;
        FUZZ_CHECK(edit.removed == static_cast<int>(edit.lines.size()) && edit.removed > 0
                && edit.lines.front() != lines[static_cast<std::size_t>(edit.first)]
                && edit.lines.back() != lines[static_cast<std::size_t>(edit.first + edit.removed - 1)],
            "the edit of lines " + std::to_string(edit.first) + " on reaches past the lines it changes");
    }

    const glyph::MemoryOutputLines second = Holding(rewritten);
    glyph::FontIndex foundAgain;
    foundAgain.Rebuild(second, to);
    if (SameBlocks(found, foundAgain)) {
        const std::vector<std::string> back = glyph::RewriteBlocks(second, {.from = to, .to = from});
        const std::vector<std::string> written = glyph::RewriteBlocks(output, {.from = from, .to = from});
        FUZZ_CHECK(back == written, "rewritten back as" + Shown(back) + "\n  but written as" + Shown(written));
    }
    return 0;
}
