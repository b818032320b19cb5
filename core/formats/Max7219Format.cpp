#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "formats/CSource.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace glyph {
namespace {

// One module of a MAX7219 matrix is 8 rows.
constexpr int ModuleRows = 8;
constexpr char32_t LastMatrixCode = 0xFFFE;

// The column bytes of a character: one a column from the left, the top dot
// in bit 0, the first 8 rows; of a proportional one, the columns of its ink.
std::vector<unsigned> Columns(const ExportCharacter& character, const ExportOptions& options)
{
    const GlyphBox box = BoxOf(character, options.proportional);
    const int first = options.proportional && box.width > 0 ? box.left : 1;
    // Read off the rows as numbers, where a cell at a time was a tenth of
    // the export (convertbench's --format max7219).
    const DotGrid::CellRows rows = DotGrid::Rows(character.cells);
    std::vector<unsigned> columns;
    for (int c = first; c < first + WidthOf(character, options); ++c) {
        unsigned column = 0;
        for (int r = 1; r <= std::min(character.window.Rows(), ModuleRows); ++r)
            column |= (rows[static_cast<std::size_t>(r - 1)] >> (c - 1) & 1U) << (r - 1);
        columns.push_back(column);
    }
    return columns;
}

// A font for LED matrices of MAX7219 modules as the MD_MAX72XX library
// reads it (setFont): the version 2 header ('F', 2, the first and the last
// code as two bytes each, high first, the height), then for every code from
// the first to the last a width byte and that many column bytes; a code
// with no character is 0 wide.
class Max7219 final : public ExportFormat {
public:
    std::string_view Id() const override { return "max7219"; }
    std::string_view Label() const override { return "MAX7219 LED-mátrix (MD_MAX72XX)"; }
    bool TakesCodePage() const override { return true; }
    ExportLayout DefaultLayout() const override
    {
        return {.order = ExportLayout::Order::ColumnPages, .lsbFirst = true, .radix = 16};
    }
    // A module is 8 rows: its numbers read back no more.
    std::optional<GridWindow> FixedWindow() const override { return GridWindow(GridSide, ModuleRows); }
    // The header keeps each code in two bytes, and the library counts up to
    // the last with a 16-bit counter, which never passes 0xFFFF.
    FormatLimits Limits() const override
    {
        return {.target = "MAX7219", .window = GridWindow(GridSide, ModuleRows), .lastCode = LastMatrixCode};
    }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        // Found by code where they stand, where a copy of the font filled
        // in by code stood beside it, and written on the threads
        // (convertbench's --format max7219).
        const FontByCode font(characters, options.window, LastMatrixCode);
        int height = 1;
        for (const ExportCharacter* character : font.Characters())
            height = std::max(height, std::min(character->window.Rows(), ModuleRows));
        if (font.HasBlanks())
            height = std::max(height, std::min(font.Blank().window.Rows(), ModuleRows));
        text += "#include <stdint.h>\n\n";
        text += "// " + options.name
            + ": MAX7219 LED-mátrix betűkészlet az MD_MAX72XX setFont()-jához; kódonként egy szélesség, majd annyi "
              "oszlop, a felső pont a 0. bit.\n";
        text += "const uint8_t " + options.name + "[] PROGMEM = {\n";
        const unsigned start = font.Count() > 0 ? font.First() : 0x20;
        const unsigned last = font.Count() > 0 ? start + static_cast<unsigned>(font.Count()) - 1 : 0x20;
        text += "    'F', 2, " + Hex(start >> 8) + ", " + Hex(start & 0xFF) + ", " + Hex(last >> 8) + ", "
            + Hex(last & 0xFF) + ", " + std::to_string(height) + ",\n";
        PutEach(text, font.Count(), [&] {
            return [&, walk = FontByCode::Walk{font.Blank(), {}}](std::string& line, std::size_t k) mutable {
                const ExportCharacter& character = font.At(k, walk);
                PutComments(line, character, "//");
                if (character.blank) {
                    line += "    0,\n";
                    return;
                }
                const std::vector<unsigned> columns = Columns(character, options);
                line += "    " + std::to_string(columns.size());
                for (const unsigned column : columns) {
                    line += ", ";
                    PutHex(line, column);
                }
                line += ",\n";
            };
        });
        text += "};\n";
    }

    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        DotGrid::CellSet cells;
        const std::vector<unsigned> columns = Columns(character, options);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            for (int r = 1; r <= ModuleRows; ++r) {
                if ((columns[c] >> (r - 1) & 1) != 0)
                    LightAt(cells, r, static_cast<int>(c) + 1);
            }
        }
        return cells;
    }

    // An array that starts with the header 'F', 1 (one byte a code) or
    // 'F', 2 (two), then each code's width and columns, as MD_MAX72XX's
    // setFont reads them; a code 0 wide is one the font lacks.
    std::optional<LibraryFont> ReadFont(std::string_view text) const override
    {
        // Only an array whose first numbers are a header is kept, or even
        // taken apart whole; nothing until two numbers tell.
        std::vector<std::int64_t> first;
        const auto header = [&first](const CToken& token, std::size_t place) -> std::optional<bool> {
            if (place == 0)
                first.clear();
            if (token.kind == CToken::Kind::Number)
                first.push_back(token.value);
            if (first.size() < 2)
                return std::nullopt;
            return first[0] == 'F' && (first[1] == 1 || first[1] == 2);
        };
        const auto headed = [&header](std::string_view, std::span<const CToken> body) {
            for (std::size_t k = 0; k < body.size(); ++k) {
                if (const std::optional<bool> told = header(body[k], k))
                    return *told;
            }
            return false;
        };
        for (const CInitializer& array : Initializers(CTokensPruned(text, header), headed)) {
            const std::vector<std::int64_t> values = NumbersOf(array.body);
            if (values.size() < 5 || values[0] != 'F' || (values[1] != 1 && values[1] != 2))
                continue;
            const bool twoBytes = values[1] == 2;
            const std::size_t head = twoBytes ? 7 : 5;
            if (values.size() < head)
                continue;
            const std::int64_t first = twoBytes ? values[2] << 8 | values[3] : values[2];
            const std::int64_t last = twoBytes ? values[4] << 8 | values[5] : values[3];
            const std::int64_t height = values[head - 1];
            if (last < first || height < 1 || height > ModuleRows)
                continue;
            LibraryFont font;
            font.name = array.name;
            font.baseline = static_cast<int>(height);
            for (std::size_t k = 0; k < head; ++k)
                font.fields.push_back({FontField::NoCode, "header", static_cast<int>(k), values[k]});
            std::vector<LibraryGlyph> glyphs;
            std::size_t at = head;
            for (std::int64_t code = first; code <= last && at < values.size(); ++code) {
                const auto character = static_cast<char32_t>(code);
                const auto width = static_cast<std::size_t>(std::max<std::int64_t>(0, values[at++]));
                font.fields.push_back({character, "width", -1, static_cast<std::int64_t>(width)});
                std::vector<std::int64_t> columns;
                for (std::size_t c = 0; c < width && at < values.size(); ++c, ++at) {
                    font.fields.push_back({character, "column", static_cast<int>(c), values[at]});
                    columns.push_back(values[at] & ((1 << height) - 1));
                }
                // The glyph's box is its ink's columns, so that a font whose
                // widths are its ink's reads as proportional.
                const auto inked = [](std::int64_t column) { return column != 0; };
                const auto from = std::find_if(columns.begin(), columns.end(), inked) - columns.begin();
                const auto to = columns.rend() - std::find_if(columns.rbegin(), columns.rend(), inked);
                const int inkWidth = static_cast<int>(std::max<std::ptrdiff_t>(0, to - from));
                LibraryGlyph glyph{character, inkWidth, static_cast<int>(height), static_cast<int>(from), 1,
                    static_cast<int>(width) + 1, {}};
                for (int r = 0; r < height; ++r) {
                    for (int c = 0; c < inkWidth; ++c)
                        glyph.dots.push_back((columns[static_cast<std::size_t>(from + c)] >> r & 1) != 0);
                }
                if (width > 0)
                    glyphs.push_back(std::move(glyph));
            }
            PutGlyphs(font, glyphs, static_cast<int>(height));
            return font;
        }
        return std::nullopt;
    }
};

} // namespace

const ExportFormat& Max7219Format()
{
    static const Max7219 format;
    return format;
}

} // namespace glyph
