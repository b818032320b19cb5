// Fuzzes writing a block and walking back to it: the record line must give
// back all 144 cells, whatever the window and whatever came before.
//
// Input layout:
//   bytes 0 … 17    the cells, 8 to a byte, the first cell in the top bit
//   byte 18, 19     width and height, one signed byte each; -128 and 127
//                   stand for INT_MIN and INT_MAX
//   byte + bytes    comment sign: a length byte, modulo 4, then the text
//   byte + bytes    character name, length modulo 8
//   byte + bytes    data line start, length modulo 12
//   byte + bytes    data line end, length modulo 4
//   the rest        the output's text before the block

#include "FuzzSupport.h"
#include "ReferenceLines.h"

#include "block/CodeBlock.h"
#include "block/OutputSettings.h"
#include "block/RecordWalk.h"
#include "grid/DotGrid.h"
#include "text/MemoryOutputLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool HasBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// One letter per group of four cells, "A" plus the group read as a binary
// number with its first cell on top.
std::string ExpectedCode(const fuzz::Cells& cells)
{
    std::string code;
    for (std::size_t first = 0; first < cells.size(); first += 4) {
        int value = 0;
        for (std::size_t i = first; i < first + 4; ++i)
            value = value * 2 + (cells[i] ? 1 : 0);
        code += static_cast<char>('A' + value);
    }
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    fuzz::Cells cells{};
    const std::string_view cellBytes = input.Bytes(18);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto byte = i / 8 < cellBytes.size() ? static_cast<unsigned char>(cellBytes[i / 8]) : 0u;
        cells[i] = ((byte >> (7 - i % 8)) & 1u) != 0;
    }
    const int width = input.Extent();
    const int height = input.Extent();
    glyph::OutputSettings settings;
    settings.commentSign = input.Field(4);
    settings.characterName = input.Field(8);
    settings.dataLineStart = input.Field(12);
    settings.dataLineEnd = input.Field(4);
    const std::string prior(input.Rest());

    glyph::DotGrid grid;
    fuzz::SetCells(grid, cells);
    glyph::MemoryOutputLines output(prior);
    glyph::WriteCodeBlock(grid, width, height, settings, output);
    FUZZ_CHECK(fuzz::CellsOf(grid) == cells, "writing changed the grid");

    // The text written, byte for byte; the record line starts on the line
    // after everything up to the header's break.
    const std::string marker = glyph::RecordMarker(settings);
    std::string expected = prior;
    if (!expected.empty() && expected.back() != '\r' && expected.back() != '\n')
        expected += "\r\n";
    expected += settings.commentSign + "CHAR [" + settings.characterName + "]\r\n";
    const int recordLine = static_cast<int>(fuzz::SplitLines(expected).size());
    expected += marker + ExpectedCode(cells) + "\r\n";
    const int columns = std::clamp(width, 0, glyph::DotGrid::Side);
    for (int r = 1; r <= std::min(height, glyph::DotGrid::Side); ++r) {
        std::string bits;
        for (int c = 1; c <= columns; ++c)
            bits += cells[static_cast<std::size_t>((r - 1) * glyph::DotGrid::Side + c - 1)] ? '1' : '0';
        expected += settings.dataLineStart + bits + settings.dataLineEnd + "\r\n";
    }
    FUZZ_CHECK(output.Text() == expected, "wrote " + fuzz::Hex(output.Text()) + "\n  expected " + fuzz::Hex(expected));

    glyph::DotGrid loaded;
    // Unlike the written grid in every cell, so that a step that decodes
    // nothing cannot pass for one that gives the cells back.
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
        loaded.SetCell(index, !cells[static_cast<std::size_t>(index - 1)]);
    glyph::RecordWalk walk;

    if (HasBreak(marker)) {
        // No line holds a break, so such a marker is never found.
        FUZZ_CHECK(!walk.LoadNextRecord(loaded, settings, output).loaded, "found a marker with a line break");
        return 0;
    }
    FUZZ_CHECK(output.Line(recordLine) == marker + ExpectedCode(cells),
        "line " + std::to_string(recordLine) + " is " + fuzz::Hex(output.Line(recordLine)));

    // Forwards from the first line: the prior text and even the data lines
    // may hold the marker, so every record line is visited on the way, and
    // the block's own must be among them.
    bool reached = false;
    int last = 0;
    for (int stepsLeft = output.Count(); walk.LoadNextRecord(loaded, settings, output).loaded; --stepsLeft) {
        FUZZ_CHECK(stepsLeft > 0 && walk.CurrentRecordLine() > last, "the walk did not move forwards");
        last = walk.CurrentRecordLine();
        if (last == recordLine) {
            reached = true;
            FUZZ_CHECK(fuzz::CellsOf(loaded) == cells,
                "forwards: wrote " + fuzz::CellText(cells) + "\n  loaded " + fuzz::CellText(fuzz::CellsOf(loaded)));
        }
    }
    FUZZ_CHECK(reached, "the walk forwards passed the record at line " + std::to_string(recordLine));

    // And backwards from wherever the walk stopped, which may be past it.
    if (last > recordLine) {
        for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
            loaded.SetCell(index, !cells[static_cast<std::size_t>(index - 1)]);
        while (walk.CurrentRecordLine() > recordLine) {
            const int from = walk.CurrentRecordLine();
            FUZZ_CHECK(walk.LoadPreviousRecord(loaded, settings, output).loaded && walk.CurrentRecordLine() < from,
                "the walk backwards stopped at line " + std::to_string(walk.CurrentRecordLine()));
        }
        FUZZ_CHECK(walk.CurrentRecordLine() == recordLine,
            "the walk backwards passed the record at line " + std::to_string(recordLine));
        FUZZ_CHECK(fuzz::CellsOf(loaded) == cells,
            "backwards: wrote " + fuzz::CellText(cells) + "\n  loaded " + fuzz::CellText(fuzz::CellsOf(loaded)));
    }
    return 0;
}
