// Fuzzes reading tables: arbitrary text through the number reader and
// every layout, and through every format's reading of a library's font.
// Nothing crashes or reads past its input; every character comes from
// whole items, the rest is counted as left over; a table written from the
// characters read gives them back; and a library's font read, written and
// read again writes the same bytes again.
//
// Input layout:
//   byte    the layout: bit 0 column pages, bit 1 lsb first, bits 2-3 the
//           wide rows (high, low, word)
//   byte    the width, 3 + its value modulo 10
//   byte    the height, likewise
//   rest    the table's text

#include "FuzzSupport.h"

#include "formats/FontExport.h"
#include "tables/LayoutGuess.h"
#include "tables/TableCharacters.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A library's font without its comment lines.
std::string DataOf(const std::string& text)
{
    std::string data;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, 2, "//") != 0)
            data.append(text, at, end - at).push_back('\n');
        at = end + 1;
    }
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::uint8_t shape = input.Byte();
    glyph::ExportLayout layout;
    layout.order = (shape & 1) != 0 ? glyph::ExportLayout::Order::ColumnPages : glyph::ExportLayout::Order::Rows;
    layout.lsbFirst = (shape & 2) != 0;
    layout.wideRows = static_cast<glyph::ExportLayout::WideRows>((shape >> 2 & 3) % 3);
    const int width = 3 + input.Byte() % 10;
    const int height = 3 + input.Byte() % 10;
    const glyph::GridWindow window(width, height);
    // A copy of exactly the text's bytes, so that a read past its end is
    // one the sanitizer sees.
    const std::string text(input.Rest());
    const std::vector<glyph::TableNumber> numbers = glyph::TableNumbers(text);
    int lines = 0;
    for (const char ch : text)
        lines += ch == '\n' ? 1 : 0;
    for (const glyph::TableNumber& number : numbers)
        FUZZ_CHECK(number.line >= 0 && number.line <= lines, "a number on line " + std::to_string(number.line));

    const glyph::TableRead read = glyph::ReadTable(numbers, window, layout);
    const int per = glyph::ItemsPerCharacter(window, layout);
    FUZZ_CHECK(static_cast<std::size_t>(read.leftOver) < static_cast<std::size_t>(per)
            && read.characters.size() * static_cast<std::size_t>(per) + static_cast<std::size_t>(read.leftOver)
                == numbers.size(),
        "characters from partial items: " + std::to_string(read.characters.size()) + " characters of "
            + std::to_string(per) + ", " + std::to_string(read.leftOver) + " left, of "
            + std::to_string(numbers.size()));
    for (const glyph::DotGrid::CellSet& cells : read.characters) {
        FUZZ_CHECK(glyph::LayoutCells(glyph::LayoutItems(cells, window, layout), window, layout) == cells,
            "a character read does not write back to itself");
        for (int r = 1; r <= glyph::GridSide; ++r) {
            for (int c = 1; c <= glyph::GridSide; ++c) {
                if (!window.Contains(r, c))
                    FUZZ_CHECK(!cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)],
                        "a dot outside the window");
            }
        }
    }
    for (const glyph::ExportFormat* format : glyph::ExportFormats()) {
        const auto font = format->ReadFont(text);
        // A font without a character is written as a placeholder of the
        // format's own (an empty array is no C).
        if (!font || font->characters.empty())
            continue;
        glyph::ExportOptions options;
        options.format = format;
        options.layout = format->DefaultLayout();
        options.name = glyph::IsTableName(font->name) ? font->name : "font";
        options.baseline = font->baseline;
        options.proportional = font->proportional;
        const std::string written = glyph::ExportText(font->characters, options);
        const auto again = format->ReadFont(written);
        FUZZ_CHECK(again.has_value(), std::string(format->Id()) + ": its own font is not read back");
        options.baseline = again->baseline;
        options.proportional = again->proportional;
        // The bytes, that is: the characters' comments follow where a
        // reading places them in their windows, which a first reading of
        // a hand-made font may choose otherwise.
        FUZZ_CHECK(DataOf(glyph::ExportText(again->characters, options)) == DataOf(written),
            std::string(format->Id()) + ": a font read back is written otherwise");
    }
    return 0;
}
