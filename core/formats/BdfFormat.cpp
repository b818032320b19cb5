#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "support/InParallel.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace glyph {
namespace {

// Of a name in a COMMENT line: bdftopcf reads a line of 1,000 bytes of a
// name, and not one of 1,020.
constexpr std::size_t LongestName = 1000;
// Glyphs a thread takes at least.
constexpr std::size_t LeastRange = 4096;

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
        // Each range's advances found on a thread of its own (convertbench's
        // --format bdf).
        std::vector<int> advances(sorted.size());
        InParallelRanges(sorted.size(), LeastRange, [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                advances[k] = BoxOf(*sorted[k], options.proportional).advance;
        });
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
        // Each glyph put together in its range's text (convertbench's
        // --format bdf).
        PutEach(text, sorted.size(), [&] {
            return [&](std::string& entry, std::size_t k) {
                const ExportCharacter* character = sorted[k];
                // Each glyph's box is its ink, as the font tools write glyphs.
                const GlyphBox box = BoxOf(*character, options.proportional);
                if (character->block.name.size() > LongestName) {
                    ExportCharacter named = *character;
                    named.block.name = CodeText(character->code);
                    PutComments(entry, named, "COMMENT ");
                } else {
                    PutComments(entry, *character, "COMMENT ");
                }
                entry += "STARTCHAR ";
                entry += CodeText(character->code);
                entry += "\nENCODING ";
                entry += std::to_string(character->code);
                // The scalable width of the advance at this size, in
                // thousandths.
                entry += "\nSWIDTH ";
                entry += std::to_string(box.advance * 1000 / pixels);
                entry += " 0\nDWIDTH ";
                entry += std::to_string(box.advance);
                entry += " 0\nBBX ";
                for (const int field : {box.width, box.height, box.penToLeft}) {
                    entry += std::to_string(field);
                    entry += ' ';
                }
                entry += std::to_string(BottomAboveBaseline(box, baseline));
                entry += "\nBITMAP\n";
                for (const unsigned row : Rows(*character, box)) {
                    PutHexDigits(entry, row, box.width > ByteBits ? 4 : 2);
                    entry += '\n';
                }
                entry += "ENDCHAR\n";
            };
        });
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
        // Read off the rows as numbers, where a cell at a time showed in
        // the export's profile (convertbench's --format bdf).
        const int bits = RowBytes(box.width) * ByteBits;
        const DotGrid::CellRows cells = DotGrid::Rows(character.cells);
        const unsigned ink = (1U << box.width) - 1;
        std::vector<unsigned> rows;
        for (int r = box.top; r < box.top + box.height; ++r) {
            const unsigned dots = cells[static_cast<std::size_t>(r - 1)] >> (box.left - 1) & ink;
            rows.push_back(static_cast<unsigned>(FirstDotHighest(dots, box.width)) << (bits - box.width));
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
