#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace glyph {
namespace {

// Of a name in a COMMENT line: bdftopcf reads a line of 1,000 bytes of a
// name, and not one of 1,020.
constexpr std::size_t LongestName = 1000;

// A BDF 2.1 font.
class Bdf final : public ExportFormat {
public:
    std::string_view Id() const override { return "bdf"; }
    std::string_view Label() const override { return "BDF betűkészlet"; }
    ExportLayout DefaultLayout() const override { return {}; }
    // ENCODING holds Unicode's codes.
    FormatLimits Limits() const override { return {.target = "BDF", .lastCode = LastCode}; }
    // bdftopcf reads lines of about a thousand bytes: a longer name is
    // written as the character's code.
    std::vector<Problem> Problems(
        const std::vector<ExportCharacter>& characters, const ExportOptions& /*options*/) const override
    {
        std::vector<Problem> problems;
        for (std::size_t k = 0; k < characters.size(); ++k) {
            if (characters[k].block.name.size() > LongestName)
                problems.emplace_back(
                    problem::NameTooLong{k, characters[k].block.name.size(), LongestName, "BDF fájl"});
        }
        return problems;
    }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const std::vector<const ExportCharacter*> sorted = ByCode(characters, LastCode);
        const int baseline = Baseline(characters, options);
        int widest = 1;
        for (const ExportCharacter* character : sorted)
            widest = std::max(widest, character->window.Columns());
        const FontLine line = LineOf(sorted, baseline);
        const int lowest = -line.descent;
        const int highest = line.ascent;
        const int pixels = highest - lowest;
        text += "STARTFONT 2.1\n";
        // At 72 dots an inch a point is a pixel: the size is the pixels'
        // own, as the font tools read it (at 75, 12 points are 12.5 pixels).
        std::vector<int> advances;
        advances.reserve(sorted.size());
        for (const ExportCharacter* character : sorted)
            advances.push_back(BoxOf(*character, options.proportional).advance);
        const bool oneAdvance
            = std::adjacent_find(advances.begin(), advances.end(), std::not_equal_to<>()) == advances.end();
        const int sum = std::accumulate(advances.begin(), advances.end(), 0);
        const int average = advances.empty() ? (widest + 1) * 10 : sum * 10 / static_cast<int>(advances.size());
        text += "FONT -pontmatrix-" + options.name + "-Medium-R-Normal--" + std::to_string(pixels) + "-"
            + std::to_string(pixels * 10) + "-72-72-" + (oneAdvance ? "C-" : "P-") + std::to_string(average)
            + "-ISO10646-1\n";
        text += "SIZE " + std::to_string(pixels) + " 72 72\n";
        text += "FONTBOUNDINGBOX " + std::to_string(widest) + " " + std::to_string(pixels) + " 0 "
            + std::to_string(lowest) + "\n";
        text += "STARTPROPERTIES 4\nFONT_ASCENT " + std::to_string(highest) + "\nFONT_DESCENT "
            + std::to_string(-lowest) + "\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
        text += "CHARS " + std::to_string(sorted.size()) + "\n";
        for (const ExportCharacter* character : sorted) {
            // Each glyph's box is its ink, as the font tools write glyphs.
            const GlyphBox box = BoxOf(*character, options.proportional);
            if (character->block.name.size() > LongestName) {
                ExportCharacter named = *character;
                named.block.name = CodeText(character->code);
                PutComments(text, named, "COMMENT ");
            } else {
                PutComments(text, *character, "COMMENT ");
            }
            text += "STARTCHAR " + CodeText(character->code) + "\nENCODING " + std::to_string(character->code) + "\n";
            // The scalable width of the advance at this size, in thousandths.
            text += "SWIDTH " + std::to_string(box.advance * 1000 / pixels) + " 0\nDWIDTH "
                + std::to_string(box.advance) + " 0\n";
            text += "BBX " + std::to_string(box.width) + " " + std::to_string(box.height) + " "
                + std::to_string(box.penToLeft) + " " + std::to_string(BottomAboveBaseline(box, baseline))
                + "\nBITMAP\n";
            for (const unsigned row : Rows(*character, box))
                text += HexDigits(row, box.width > ByteBits ? 4 : 2) + "\n";
            text += "ENDCHAR\n";
        }
        text += "ENDFONT\n";
    }

    // The dots where a font tool puts them from the pen at the window's
    // left edge: a proportional glyph's ink from the pen on.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const GlyphBox box = BoxOf(character, options.proportional);
        const std::vector<unsigned> rows = Rows(character, box);
        const int bits = RowBytes(box.width) * ByteBits;
        DotGrid::CellSet cells;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                if ((rows[static_cast<std::size_t>(y)] >> (bits - 1 - x) & 1) != 0)
                    LightAt(cells, box.top + y, box.penToLeft + 1 + x);
            }
        }
        return cells;
    }

private:
    // BDF rows: whole bytes, the leftmost dot in the top bit of the first.
    static int RowBytes(int width) { return (width + ByteBits - 1) / ByteBits; }

    static std::vector<unsigned> Rows(const ExportCharacter& character, const GlyphBox& box)
    {
        const int bits = RowBytes(box.width) * ByteBits;
        std::vector<unsigned> rows;
        for (int r = box.top; r < box.top + box.height; ++r) {
            unsigned row = 0;
            for (int x = 0; x < box.width; ++x) {
                if (LitAt(character.cells, r, box.left + x))
                    row |= 1U << (bits - 1 - x);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

} // namespace

const ExportFormat& BdfFormat()
{
    static const Bdf format;
    return format;
}

} // namespace glyph
