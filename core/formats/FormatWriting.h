#pragma once

#include "formats/FontExport.h"
#include "support/HexDigits.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// What the formats write alike.

inline constexpr int ByteBits = 8;

inline bool LitAt(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}
void LightAt(DotGrid::CellSet& cells, int r, int c);

// The header and the record line of the character written with sign, so
// that the export pasted back into the output box walks with that sign.
// They start their lines, where the output box reads a header.
// Text is a sink, or a string that a character's text is made in.
template <typename Text> void PutComments(Text& text, const ExportCharacter& character, std::string_view sign);

// The text of each of count characters, put in text in their order, as the
// put that putter makes writes character k's at the end of a string. The
// texts are made on all of the machine's threads, a range of characters
// each, with a put of its own for each range and the scratch it keeps: an
// export writes one for every character of a font of tens of thousands
// (convertbench's rows).
using EachPut = std::function<void(std::string& text, std::size_t k)>;
void PutEach(TextSink& text, std::size_t count, const std::function<EachPut()>& putter);

// How a number is written: PIC's B'…', D'…', or C's plain decimal; both
// write hexadecimal as 0x…, and C writes it for binary too.
enum class ItemSyntax { Pic, C };
std::string ItemText(ExportItem item, int radix, ItemSyntax syntax);
void PutItemText(std::string& text, ExportItem item, int radix, ItemSyntax syntax);

// A byte, or a code of a code page, as C writes it: 0x41; and the same
// appended to text.
std::string Hex(unsigned value);
void PutHex(std::string& text, unsigned value);

// Row r of a character's dots as a picture: "#" lit, "." dark.
std::string PictureRow(const DotGrid::CellSet& cells, GridWindow window, int r);

// Items written as C and parted by commas.
std::string CItems(std::span<const ExportItem> items, int radix);
void PutCItems(std::string& text, std::span<const ExportItem> items, int radix);

// A C table's name as its macros are named: upper case.
std::string MacroName(std::string_view name);

// What a C header starts with: its include guard, and what its tables
// need included.
void PutCHead(TextSink& text, const ExportOptions& options);

// The opening of a C table of type called name, kept where the options
// say: "static const uint8_t font[] PROGMEM = {".
std::string CArray(const ExportOptions& options, std::string_view type, std::string_view name);

// The layout in words, for the comment above a table.
std::string LayoutSaid(const ExportLayout& layout);

// Where a glyph is written, as the display libraries' converters write
// glyphs: the box of its ink, rows and columns (empty where it has none),
// how far its pen moves, and from the pen to the box's left edge.
struct GlyphBox {
    // The box's top left cell in the character's window, from 1.
    int left = 1;
    int top = 1;
    int width = 0;
    int height = 0;
    int advance = 0;
    int penToLeft = 0;
};
GlyphBox BoxOf(const ExportCharacter& character, bool proportional);

// How far the box's bottom row stands above the baseline's row, counted
// up as BDF, u8g2 and LVGL count it (0 for a glyph standing on it, and for
// an empty box).
int BottomAboveBaseline(const GlyphBox& box, int baseline);

// A glyph's dots in its box row by row, the first in the top bit, running
// on across rows and padded to a byte at the glyph's end, as Adafruit GFX
// and LVGL keep bitmaps.
std::vector<unsigned> PackedBits(const ExportCharacter& character, const GlyphBox& box);
// How many bytes the PackedBits of the characters take, all together.
std::size_t PackedBytes(const std::vector<const ExportCharacter*>& characters, bool proportional);

// The PackedBits of each character, after its comments, as the items of a
// C array, and one byte for a font without a dot (an empty array is no C);
// where each character's bytes start, and where they end, last.
std::vector<std::size_t> PutBitmaps(
    TextSink& text, const std::vector<const ExportCharacter*>& characters, bool proportional);

// Such bits of a width × height box read back, its top left dot at
// row top and column left.
DotGrid::CellSet UnpackedBits(const std::vector<unsigned>& bytes, int width, int height, int top, int left);

// The character's dots as a proportional table holds them: its ink moved
// to the left edge, where its width counts from; the dots as they stand
// otherwise.
DotGrid::CellSet CellsFromThePen(const ExportCharacter& character, const ExportOptions& options);

// The character's width as the options set it: its ink's, when
// proportional, or its block's.
int WidthOf(const ExportCharacter& character, const ExportOptions& options);

// The baseline asked for, or the bottom of the tallest character.
int Baseline(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

// How far the font's line reaches above its baseline and below it, of
// the characters' windows, as the font's own ascent and descent.
struct FontLine {
    int ascent = 1;
    int descent = 0;
};
FontLine LineOf(const std::vector<const ExportCharacter*>& characters, int baseline);

} // namespace glyph
