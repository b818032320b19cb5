#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "grid/GridTransforms.h"
#include "support/InParallel.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>

namespace glyph {

void LightAt(DotGrid::CellSet& cells, int r, int c)
{
    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
}

template <typename Text> void PutComments(Text& text, const ExportCharacter& character, std::string_view sign)
{
    // A blank holds a place and is no block: pasted back, it stays a
    // comment.
    if (character.blank) {
        text += std::string(sign) + " " + CodeText(character.code) + ": üres, ilyen karakter nincs a betűkészletben\n";
        return;
    }
    // Put straight into the text: a codec and its strings for every
    // character were a sixth of an export (convertbench's --format c).
    BlockCodec::PutHeaderAndRecord(text, sign, character.block.name, character.block.cells, "\n");
}

template void PutComments(TextSink&, const ExportCharacter&, std::string_view);
template void PutComments(std::string&, const ExportCharacter&, std::string_view);

void PutEach(TextSink& text, std::size_t count, const std::function<EachPut()>& putter)
{
    // A range long enough for its thread's start to pay for itself; a
    // batch of ranges short enough that the texts made and not yet handed
    // on stay small beside the font.
    constexpr std::size_t Range = 1024;
    const std::size_t parts = std::clamp<std::size_t>((count + Range - 1) / Range, 1, ParallelParts());
    // Each on a cache line of its own, as its thread writes it all the
    // time.
    struct alignas(64) Part {
        EachPut put;
        std::string text;
    };
    std::vector<Part> made(parts);
    for (Part& part : made)
        part.put = putter();
    for (std::size_t first = 0; first < count; first += parts * Range) {
        InParallel(parts, [&](std::size_t k) {
            Part& part = made[k];
            part.text.clear();
            const std::size_t begin = std::min(count, first + k * Range);
            const std::size_t end = std::min(count, begin + Range);
            for (std::size_t at = begin; at < end; ++at)
                part.put(part.text, at);
        });
        for (const Part& part : made)
            text += part.text;
    }
}

void PutItemText(std::string& text, ExportItem item, int radix, ItemSyntax syntax)
{
    // C has binary numbers only from C23 on: hexadecimal stands in, and the
    // C formats draw the dots beside it.
    if (syntax == ItemSyntax::C && radix == 2)
        radix = 16;
    const bool quoted = radix == 2 || (radix == 10 && syntax == ItemSyntax::Pic);
    text += radix == 2 ? "B'" : radix == 16 ? "0x" : quoted ? "D'" : "";
    PutItemDigits(text, item, radix);
    if (quoted)
        text += '\'';
}

std::string ItemText(ExportItem item, int radix, ItemSyntax syntax)
{
    std::string text;
    PutItemText(text, item, radix, syntax);
    return text;
}

std::string Hex(unsigned value)
{
    std::string text;
    PutHex(text, value);
    return text;
}

void PutHex(std::string& text, unsigned value)
{
    text += "0x";
    PutLeastHexDigits(text, value, 2);
}

std::string PictureRow(const DotGrid::CellSet& cells, GridWindow window, int r)
{
    std::string row;
    for (int c = 1; c <= window.Columns(); ++c)
        row += LitAt(cells, r, c) ? '#' : '.';
    return row;
}

std::string CItems(std::span<const ExportItem> items, int radix)
{
    std::string text;
    PutCItems(text, items, radix);
    return text;
}

void PutCItems(std::string& text, std::span<const ExportItem> items, int radix)
{
    // Made in one text, not of a text for every item (convertbench's
    // --format c and cgram).
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += ", ";
        PutItemText(text, items[k], radix, ItemSyntax::C);
    }
}

std::string MacroName(std::string_view name)
{
    std::string upper(name);
    // Letters outside a to z, digits and underscores stay as they are: font_5x7 becomes FONT_5X7.
    for (char& ch : upper)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return upper;
}

void PutCHead(TextSink& text, const ExportOptions& options)
{
    const std::string guard = MacroName(options.name) + "_H";
    text += "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n";
    if (options.memory == ExportOptions::Memory::Progmem)
        text += "#include <avr/pgmspace.h>\n";
    text += "\n";
}

std::string CArray(const ExportOptions& options, std::string_view type, std::string_view name)
{
    // The name comes with its brackets, since PROGMEM goes after them, while __flash goes before
    // the type.
    switch (options.memory) {
    case ExportOptions::Memory::Progmem:
        return "static const " + std::string(type) + " " + std::string(name) + " PROGMEM = {";
    case ExportOptions::Memory::Flash:
        return "static const __flash " + std::string(type) + " " + std::string(name) + " = {";
    case ExportOptions::Memory::Ram:
        break;
    }
    return "static const " + std::string(type) + " " + std::string(name) + " = {";
}

std::string LayoutSaid(const ExportLayout& layout)
{
    const bool columns = layout.order == ExportLayout::Order::ColumnPages;
    std::string said = columns ? "oszloponként, 8 soros lapokban" : "soronként";
    said += layout.lsbFirst ? (columns ? ", a felső pont a 0. bit" : ", a bal szélső pont a 0. bit")
                            : (columns ? ", a felső pont a legmagasabb helyi értékű bit"
                                       : ", a bal szélső pont a legmagasabb helyi értékű bit");
    return said;
}

GlyphBox BoxOf(const ExportCharacter& character, bool proportional)
{
    const GridWindow window = character.window;
    // The rows with ink, and their columns together, read row by row
    // (convertbench's --format gfx, bdf, u8g2 and lvgl).
    const DotGrid::CellRows rows = DotGrid::Rows(character.cells);
    const unsigned inWindow = (1U << window.Columns()) - 1;
    unsigned columns = 0;
    int top = 0;
    int bottom = 0;
    for (int r = 1; r <= window.Rows(); ++r) {
        const unsigned dots = rows[static_cast<std::size_t>(r - 1)] & inWindow;
        if (dots == 0)
            continue;
        top = top == 0 ? r : top;
        bottom = r;
        columns |= dots;
    }
    GlyphBox box;
    box.advance = window.Columns() + 1;
    if (columns == 0)
        return box;
    const int left = std::countr_zero(columns) + 1;
    const int right = std::bit_width(columns);
    box.left = left;
    box.top = top;
    box.width = right - left + 1;
    box.height = bottom - top + 1;
    if (proportional)
        box.advance = box.width + 1;
    else
        box.penToLeft = left - 1;
    return box;
}

int BottomAboveBaseline(const GlyphBox& box, int baseline)
{
    return box.height > 0 ? baseline - (box.top + box.height - 1) : 0;
}

std::vector<unsigned> PackedBits(const ExportCharacter& character, const GlyphBox& box)
{
    // A row of the box at a time, gathered in a word and taken off it a
    // byte at a time, where a dot at a time was most of the GFX and LVGL
    // exports (convertbench's --format gfx and lvgl).
    std::vector<unsigned> bytes;
    bytes.reserve(static_cast<std::size_t>((box.width * box.height + ByteBits - 1) / ByteBits));
    const DotGrid::CellRows rows = DotGrid::Rows(character.cells);
    const unsigned inBox = (1U << box.width) - 1;
    std::uint32_t gathered = 0;
    int count = 0;
    for (int r = box.top; r < box.top + box.height; ++r) {
        const unsigned dots = rows[static_cast<std::size_t>(r - 1)] >> (box.left - 1) & inBox;
        gathered = gathered << box.width | FirstDotHighest(dots, box.width);
        count += box.width;
        for (; count >= ByteBits; count -= ByteBits)
            bytes.push_back(gathered >> (count - ByteBits) & 0xFFU);
    }
    if (count > 0)
        bytes.push_back(gathered << (ByteBits - count) & 0xFFU);
    return bytes;
}

std::size_t PackedBytes(const std::vector<const ExportCharacter*>& characters, bool proportional)
{
    // As many as PackedBits makes, a box's dots in whole bytes, counted
    // without packing them: the check of a font's size packed every glyph
    // a second time (convertbench's --format gfx and lvgl). Each range of
    // glyphs counted on a thread of its own.
    constexpr std::size_t LeastRange = 1024;
    return JoinedInRanges(
        characters.size(), LeastRange, std::size_t{0},
        [&](std::size_t begin, std::size_t end) {
            std::size_t bytes = 0;
            for (std::size_t k = begin; k < end; ++k) {
                const GlyphBox box = BoxOf(*characters[k], proportional);
                bytes += static_cast<std::size_t>(box.width * box.height + ByteBits - 1) / ByteBits;
            }
            return bytes;
        },
        std::plus<>());
}

std::vector<std::size_t> PutBitmaps(
    TextSink& text, const std::vector<const ExportCharacter*>& characters, bool proportional)
{
    // Each character's bytes in its range's text, not in a text for each
    // byte (convertbench's --format gfx and lvgl); each one's count is its
    // own, so the places are added up once all are written.
    std::vector<std::size_t> offsets(characters.size() + 1, 0);
    PutEach(text, characters.size(), [&] {
        return [&](std::string& line, std::size_t k) {
            const ExportCharacter& character = *characters[k];
            PutComments(line, character, "//");
            const std::vector<unsigned> bytes = PackedBits(character, BoxOf(character, proportional));
            offsets[k + 1] = bytes.size();
            if (bytes.empty())
                return;
            line += "    ";
            for (std::size_t at = 0; at < bytes.size(); ++at) {
                if (at > 0)
                    line += ", ";
                PutHex(line, bytes[at]);
            }
            line += ",\n";
        };
    });
    std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
    if (offsets.back() == 0)
        text += "    0x00,\n";
    return offsets;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
DotGrid::CellSet UnpackedBits(const std::vector<unsigned>& bytes, int width, int height, int top, int left)
{
    DotGrid::CellSet cells;
    std::size_t bit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, ++bit) {
            if ((bytes[bit / ByteBits] & 0x80U >> (bit % ByteBits)) != 0)
                LightAt(cells, top + y, left + x);
        }
    }
    return cells;
}

DotGrid::CellSet CellsFromThePen(const ExportCharacter& character, const ExportOptions& options)
{
    if (!options.proportional)
        return character.cells;
    const GlyphBox box = BoxOf(character, true);
    if (box.width == 0 || box.left == 1)
        return character.cells;
    return MoveCells(character.cells, 1 - box.left, 0);
}

int WidthOf(const ExportCharacter& character, const ExportOptions& options)
{
    if (!options.proportional)
        return character.window.Columns();
    // The box's width is used, not its advance, which counts the gap column too.
    const GlyphBox box = BoxOf(character, true);
    return box.width > 0 ? box.width : character.window.Columns();
}

int Baseline(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    if (options.baseline > 0)
        return options.baseline;
    constexpr std::size_t LeastRange = 8192;
    const auto tallest = [](int a, int b) { return std::max(a, b); };
    return JoinedInRanges(
        characters.size(), LeastRange, 1,
        [&](std::size_t begin, std::size_t end) {
            int rows = 1;
            for (std::size_t k = begin; k < end; ++k)
                rows = std::max(rows, characters[k].window.Rows());
            return rows;
        },
        tallest);
}

FontLine LineOf(const std::vector<const ExportCharacter*>& characters, int baseline)
{
    FontLine line;
    for (const ExportCharacter* character : characters) {
        line.ascent = std::max(line.ascent, baseline);
        line.descent = std::max(line.descent, character->window.Rows() - baseline);
    }
    return line;
}

} // namespace glyph
