#pragma once

#include "block/OutputSettings.h"
#include "formats/ExportLayout.h"
#include "formats/FontExport.h"
#include "grid/GridWindow.h"
#include "tables/TableNumbers.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// Characters out of a font table, read with the export's layouts: what a
// layout writes, it reads.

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

TableRead ReadTable(std::span<const TableNumber> numbers, GridWindow window, const ExportLayout& layout);

// How a table's rows wider than 8 bits were written, where the call does
// not say: as 16-bit words when a number is wider than a byte, as no table
// of bytes has one, and as bytes in the order given otherwise. What the C
// export writes by default is then read back as it was written.
ExportLayout::WideRows WideRowsOf(std::span<const TableNumber> numbers, ExportLayout::WideRows bytes);

// The characters a text holds: its blocks, as the walk reads them, where it
// has record lines found with settings; otherwise its numbers read as a
// table of window's size in layout, the characters named after their codes
// from firstCode on.
struct TextCharacters {
    std::vector<ExportCharacter> characters;
    // Of a table: how many numbers it held, how many a character takes
    // (-1 where each starts with its own width), and what did not fit.
    int numbers = 0;
    int perCharacter = 0;
    // The table says its characters' size and codes itself: in a header,
    // or in each character's width.
    bool sized = false;
    TableRead read;
    // The tables the text holds, and the one read: none where the text has
    // no table called as asked. Once a table is read, the tables keep their
    // names and lines, not their numbers.
    TableScan scan;
    std::optional<std::size_t> table;
    // What was passed over, each a sentence; and the numbers refused, for
    // which nothing is read.
    std::vector<std::string> notes;
    std::vector<std::string> refused;
};

// What characters about to be appended clash with in the font already in
// the output: the size most of it has, where theirs is another, and the
// names it has already, in the order the appended have them.
struct AppendClash {
    std::optional<GridWindow> fontSize;
    std::vector<std::string> taken;
};
AppendClash ClashWithFont(std::span<const FontCharacter> font, std::span<const ExportCharacter> appended);

// The table read is tableName, or the largest where it is empty; scanned
// is the text's scan where the caller has made it already.
TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode, std::string_view tableName = {},
    std::optional<TableScan> scanned = std::nullopt);
// Its two halves: the text's blocks, and the characters of its scan read
// as a table. Apart, a caller that holds a large text can let it go
// between them: the scan holds all the table needs.
std::vector<ExportCharacter> BlocksOfText(
    std::string_view text, GridWindow window, const OutputSettings& settings, char32_t firstCode);
TextCharacters CharactersOfTable(
    TableScan scan, GridWindow window, const ExportLayout& layout, char32_t firstCode, std::string_view tableName = {});

// Names the characters after the letters of names, one each in order, as
// far as they reach; names that is a code (0x41, U+0041, a lone letter)
// is instead the first code, the others following it.
void NameCharacters(std::vector<ExportCharacter>& characters, std::string_view names);

} // namespace glyph
