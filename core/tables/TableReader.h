#pragma once

#include "block/BlockCodec.h"
#include "formats/ExportLayout.h"
#include "formats/FontExport.h"
#include "grid/GridWindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// Font tables written for a compiler or an assembler, read back into
// characters with the export's layouts: what a layout writes, it reads.

// One number of a table.
struct TableNumber {
    std::uint32_t value = 0;
    // The line it stands on, from 0.
    int line = 0;
};

// The numbers a C or assembler table holds, in order: 0x7E, 7Eh, $7E, H'7E',
// 0b01111110, B'01111110', D'126', .126 and plain decimal. Comments (//,
// /* */, ;), preprocessor lines, strings and character literals, array
// sizes in brackets, and every name (declarations, labels, mnemonics, the
// 5 and 7 of font5x7) are passed over.
std::vector<TableNumber> TableNumbers(std::string_view text);

// The characters of a table read with a layout, a character of window's
// size after another, and what did not fit.
struct TableRead {
    std::vector<DotGrid::CellSet> characters;
    // Items left after the last whole character.
    int leftOver = 0;
    // Numbers wider than their item (8 bits, or 16 for words), each one
    // line; such a number's character is read from its low bits.
    std::vector<std::string> problems;
};

TableRead ReadTable(const std::vector<TableNumber>& numbers, GridWindow window, const ExportLayout& layout);

// A layout and size a table may have been written in, and how plausible
// its characters look: higher is likelier.
struct TableGuess {
    ExportLayout layout;
    GridWindow window;
    double score = 0;
};

// The likeliest layouts, best first, at most count. With a window given
// only its size is tried; otherwise every size from 3 × 3 to 12 × 12. A
// guess is only ever a proposal, to be shown before it is applied.
std::vector<TableGuess> GuessTableLayouts(
    const std::vector<TableNumber>& numbers, const GridWindow* window = nullptr, int count = 3);

// The characters a text holds: its blocks, as the walk reads them, where it
// has record lines found with settings; otherwise its numbers read as a
// table of window's size in layout, the characters named after their codes
// from firstCode on.
struct TextCharacters {
    std::vector<ExportCharacter> characters;
    // Of a table: how many numbers it held, how many a character takes,
    // and what did not fit.
    int numbers = 0;
    int perCharacter = 0;
    TableRead read;
};

TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode);

// Names the characters after the letters of names, one each in order, as
// far as they reach; names that is a code (0x41, U+0041, a lone letter)
// is instead the first code, the others following it.
void NameCharacters(std::vector<ExportCharacter>& characters, std::string_view names);

} // namespace glyph
