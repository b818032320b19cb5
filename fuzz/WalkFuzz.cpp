// Fuzzes the record walk over a changing output, step by step against a
// walk that reads the lines one at a time.
//
// Input layout:
//   byte + bytes    comment sign: a length byte, modulo 4, then the text
//   byte + bytes    character name, length modulo 8
//   byte + bytes    data line start, length modulo 12
//   byte + bytes    data line end, length modulo 4
//   byte            number of steps, modulo 32
//   for each step   a byte whose value modulo 4 picks:
//                   0  previous record
//                   1  next record
//                   2  edit and append a block: 3 more bytes, the seed of
//                      the cells to toggle, the width and the height (one
//                      signed byte each; -128 and 127 stand for INT_MIN and
//                      INT_MAX)
//                   3  cut the text to a prefix of itself, as when lines are
//                      deleted: 2 more bytes, little-endian, modulo the
//                      text's length + 1
//   the rest        the text the output starts with
//
// The walk runs twice: over MemoryOutputLines, with its bulk searches, and
// over PlainLines, with the base class's fallbacks.

#include "FuzzSupport.h"
#include "PlainLines.h"
#include "ReferenceLines.h"

#include "block/CodeBlock.h"
#include "block/OutputSettings.h"
#include "block/RecordWalk.h"
#include "grid/DotGrid.h"
#include "text/MemoryOutputLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Walker {
    const char* name;
    const glyph::OutputLines& output;
    glyph::DotGrid grid;
    glyph::RecordWalk walk;
};

void Step(Walker& walker, bool previous, int expectedFound, int expectedCurrent, const std::string& expectedLine,
    const glyph::OutputSettings& settings, const std::string& where)
{
    const std::string what = std::string(walker.name) + (previous ? ", previous: " : ", next: ") + where;
    const fuzz::Cells before = fuzz::CellsOf(walker.grid);
    const glyph::WalkResult result = previous ? walker.walk.LoadPreviousRecord(walker.grid, settings, walker.output)
                                              : walker.walk.LoadNextRecord(walker.grid, settings, walker.output);
    const int current = walker.walk.CurrentRecordLine();
    if (expectedFound < 0) {
        FUZZ_CHECK(!result.loaded, what + ": loaded line " + std::to_string(current));
        FUZZ_CHECK(result.message == (previous ? glyph::ReachedStartMessage : glyph::ReachedEndMessage),
            what + ": wrong message");
        FUZZ_CHECK(current == expectedCurrent,
            what + ": a failed step moved " + std::to_string(expectedCurrent) + " to " + std::to_string(current));
        FUZZ_CHECK(fuzz::CellsOf(walker.grid) == before, what + ": a failed step changed the grid");
        return;
    }
    FUZZ_CHECK(result.loaded, what + ": found nothing, expected line " + std::to_string(expectedFound));
    FUZZ_CHECK(result.message.empty(), what + ": a message with a loaded record");
    FUZZ_CHECK(current == expectedFound,
        what + ": at line " + std::to_string(current) + ", expected " + std::to_string(expectedFound));
    glyph::DotGrid decoded;
    glyph::DecodeRecord(expectedLine, glyph::RecordMarker(settings), decoded);
    FUZZ_CHECK(fuzz::CellsOf(walker.grid) == fuzz::CellsOf(decoded),
        what + ": loaded " + fuzz::CellText(fuzz::CellsOf(walker.grid)) + "\n  from " + fuzz::Hex(expectedLine)
            + ", which decodes to " + fuzz::CellText(fuzz::CellsOf(decoded)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    glyph::OutputSettings settings;
    settings.commentSign = input.Field(4);
    settings.characterName = input.Field(8);
    settings.dataLineStart = input.Field(12);
    settings.dataLineEnd = input.Field(4);
    const int stepCount = input.Byte() % 32;

    // The steps come before the text in the input but are read as they run,
    // so the text is found first by skipping over them.
    fuzz::ByteReader steps = input;
    for (int i = 0; i < stepCount; ++i) {
        const int kind = input.Byte() % 4;
        input.Bytes(kind == 2 ? 3 : kind == 3 ? 2 : 0);
    }
    const std::string text(input.Rest());

    const std::string marker = glyph::RecordMarker(settings);
    glyph::MemoryOutputLines memory(text);
    fuzz::PlainLines plain(text);
    Walker walkers[] = {{"memory", memory, {}, {}}, {"plain", plain, {}, {}}};
    int expectedCurrent = 0;

    for (int i = 0; i < stepCount; ++i) {
        // Kept short: the whole input is saved with any finding.
        const std::string where = "step " + std::to_string(i) + ", marker " + fuzz::Hex(marker) + ", from line "
            + std::to_string(expectedCurrent) + " of " + std::to_string(plain.Count());
        const int kind = steps.Byte() % 4;
        if (kind == 0 || kind == 1) {
            const bool previous = kind == 0;
            const int found = previous ? fuzz::FindBefore(plain.Lines(), marker, expectedCurrent)
                                       : fuzz::FindAfter(plain.Lines(), marker, expectedCurrent);
            const std::string line = found >= 0 ? plain.Lines()[static_cast<std::size_t>(found)] : std::string();
            for (Walker& walker : walkers)
                Step(walker, previous, found, expectedCurrent, line, settings, where);
            if (found >= 0)
                expectedCurrent = found;
        } else if (kind == 2) {
            // As the user would: change some cells, then write the block.
            const fuzz::Cells toggles = fuzz::PatternCells(steps.Byte());
            const int width = steps.Extent();
            const int height = steps.Extent();
            for (Walker& walker : walkers) {
                for (int index = 1; index <= glyph::DotGrid::CellCount; ++index) {
                    if (toggles[static_cast<std::size_t>(index - 1)])
                        walker.grid.ToggleCell(index);
                }
            }
            glyph::WriteCodeBlock(walkers[0].grid, width, height, settings, memory);
            glyph::WriteCodeBlock(walkers[1].grid, width, height, settings, plain);
        } else {
            const std::size_t low = steps.Byte();
            const std::size_t high = steps.Byte();
            const std::size_t keep = (low | high << 8) % (plain.Text().size() + 1);
            memory.SetText(plain.Text().substr(0, keep));
            plain.SetText(plain.Text().substr(0, keep));
        }
        FUZZ_CHECK(memory.Text() == plain.Text(),
            where + ": the outputs' texts differ:\n  " + fuzz::Hex(memory.Text()) + "\n  " + fuzz::Hex(plain.Text()));
    }
    return 0;
}
