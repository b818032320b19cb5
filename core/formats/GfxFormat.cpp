#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "formats/CSource.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>

namespace glyph {
namespace {

constexpr char32_t LastGfxCode = 0xFFFF;
constexpr std::size_t LastOffset = 0xFFFF;

// An Adafruit GFX font: bitmaps, glyphs and the font structure.
class Gfx final : public ExportFormat {
public:
    std::string_view Id() const override { return "gfx"; }
    std::string_view Label() const override { return "Adafruit GFX betűkészlet"; }
    bool TakesCodePage() const override { return true; }
    ExportLayout DefaultLayout() const override { return {}; }
    // GFXfont's first and last are 16 bits.
    FormatLimits Limits() const override { return {.target = "Adafruit GFX", .lastCode = LastGfxCode}; }
    // A glyph's bitmapOffset is 16 bits: the bitmaps end within 64 KiB.
    std::vector<Problem> Problems(
        const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const std::size_t bytes = PackedBytes(ByCode(characters, LastGfxCode), options.proportional);
        if (bytes <= LastOffset)
            return {};
        return {problem::DataTooLarge{bytes, LastOffset, "Adafruit GFX"}};
    }

    // Each glyph's box is its ink, as Adafruit's own converter writes
    // glyphs from the BDF export, every number alike. GFX places a glyph's
    // rows from its yOffset below the cursor's row on: the baseline row is
    // the lowest above the baseline, so that a glyph standing on it has its
    // bottom row on the cursor's row (yOffset = 1 - top, with top the rows
    // from the baseline up; 1 for an empty glyph).
    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const std::vector<const ExportCharacter*> sorted = ByCode(characters, LastGfxCode);
        const int baseline = Baseline(characters, options);
        const std::string& name = options.name;
        text += "const uint8_t " + name + "Bitmaps[] PROGMEM = {\n";
        const std::vector<std::size_t> offsets = PutBitmaps(text, sorted, options.proportional);
        text += "};\n\n";

        text += "const GFXglyph " + name + "Glyphs[] PROGMEM = {\n";
        const char32_t first = sorted.empty() ? 0x20 : sorted.front()->code;
        const char32_t last = sorted.empty() ? 0x20 : sorted.back()->code;
        int widest = 1;
        for (const ExportCharacter* character : sorted)
            widest = std::max(widest, character->window.Columns());
        const std::size_t codes = sorted.empty() ? 1 : static_cast<std::size_t>(last - first) + 1;
        // Each range of codes put together in its own text (convertbench's
        // --format gfx), each code's glyph found from the one before.
        PutEach(text, codes, [&] {
            return [&, walk = CodeWalk()](std::string& entry, std::size_t k) mutable {
                const char32_t code = first + static_cast<char32_t>(k);
                const std::size_t next = walk.At(sorted, code);
                // A code no character has is an empty glyph as wide as the
                // widest.
                const bool drawn = next < sorted.size() && sorted[next]->code == code;
                const ExportCharacter* character = drawn ? sorted[next] : nullptr;
                const std::size_t at = offsets[next];
                const GlyphBox box = drawn ? BoxOf(*character, options.proportional) : GlyphBox{};
                const int advance = drawn ? box.advance : widest + 1;
                // An empty glyph's top is the baseline's row: 1 - 0.
                const int yOffset = drawn && box.height > 0 ? box.top - baseline : 1;
                entry += "    {";
                for (const long long field : std::initializer_list<long long>{
                         static_cast<long long>(at), box.width, box.height, advance, box.penToLeft, yOffset}) {
                    entry += std::to_string(field);
                    entry += ", ";
                }
                entry.resize(entry.size() - 2);
                entry += "}, // ";
                entry += CodeText(code);
                entry += '\n';
            };
        });
        text += "};\n\n";
        // The line advances by the font's height, its ascent and descent, as
        // the converter takes it from FreeType's reading of the BDF export.
        const FontLine line = LineOf(sorted, baseline);
        text += "const GFXfont " + name + " PROGMEM = {(uint8_t*)" + name + "Bitmaps, (GFXglyph*)" + name + "Glyphs, "
            + Hex(static_cast<unsigned>(first)) + ", " + Hex(static_cast<unsigned>(last)) + ", "
            + std::to_string(line.ascent + line.descent) + "};\n";
    }

    // The dots where the library draws them from the pen at the window's
    // left edge: a proportional glyph's ink from the pen on.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const GlyphBox box = BoxOf(character, options.proportional);
        return UnpackedBits(PackedBits(character, box), box.width, box.height, box.top, box.penToLeft + 1);
    }

    // The bitmaps, the glyphs ({bitmapOffset, width, height, xAdvance,
    // xOffset, yOffset}) and the GFXfont that names both (first, last,
    // yAdvance), as Adafruit's converter and this one write them.
    std::optional<LibraryFont> ReadFont(std::string_view text) const override
    {
        if (!MayHoldNames(text, {"Bitmaps", "Glyphs"}))
            return std::nullopt;
        const std::vector<CToken> tokens = CTokens(text);
        const auto bitmaps = FindInitializer(tokens, "Bitmaps");
        const auto glyphs = FindInitializer(tokens, "Glyphs");
        if (!bitmaps || !glyphs)
            return std::nullopt;
        // The last declaration that names the bitmaps, its tokens alone copied.
        std::vector<CInitializer> naming
            = Initializers(tokens, [&bitmaps](std::string_view, std::span<const CToken> body) {
                  return std::any_of(body.begin(), body.end(),
                      [&bitmaps](const CToken& token) { return token.text == bitmaps->name; });
              });
        std::optional<CInitializer> gfxFont;
        if (!naming.empty())
            gfxFont = std::move(naming.back());
        const std::vector<std::int64_t> fontValues = gfxFont ? NumbersOf(gfxFont->body) : std::vector<std::int64_t>{};
        const std::vector<std::vector<CToken>> entries = GroupsOf(glyphs->body);
        if (fontValues.size() != 3 || fontValues[0] < 0 || fontValues[1] > LastCode || fontValues[1] < fontValues[0]
            || entries.size() != static_cast<std::size_t>(fontValues[1] - fontValues[0] + 1))
            return std::nullopt;
        const std::vector<std::int64_t> bits = NumbersOf(bitmaps->body);
        LibraryFont font;
        font.name = gfxFont->name;
        const auto first = static_cast<char32_t>(fontValues[0]);
        font.fields = {{FontField::NoCode, "first", -1, fontValues[0]}, {FontField::NoCode, "last", -1, fontValues[1]},
            {FontField::NoCode, "yAdvance", -1, fontValues[2]}};
        struct Entry {
            std::int64_t offset, width, height, advance, x, y;
        };
        std::vector<Entry> read;
        for (const std::vector<CToken>& entry : entries) {
            const std::vector<std::int64_t> values = NumbersOf(entry);
            // GFXglyph's width and height are bytes.
            if (values.size() != 6 || values[0] < 0 || values[1] < 0 || values[2] < 0 || values[1] > 0xFF
                || values[2] > 0xFF)
                return std::nullopt;
            read.push_back({values[0], values[1], values[2], values[3], values[4], values[5]});
        }
        // The baseline under the tallest glyph's rows, in lines yAdvance
        // high (taller where the glyphs reach further).
        const int lineRows = static_cast<int>(fontValues[2]);
        int above = 1;
        int below = 0;
        for (const Entry& entry : read) {
            if (entry.width > 0 && entry.height > 0) {
                above = std::max(above, static_cast<int>(1 - entry.y));
                below = std::max(below, static_cast<int>(entry.y + entry.height - 1));
            }
        }
        font.baseline = above;
        std::vector<LibraryGlyph> library;
        for (std::size_t k = 0; k < read.size(); ++k) {
            const Entry& entry = read[k];
            const char32_t code = first + static_cast<char32_t>(k);
            LibraryGlyph glyph{code, static_cast<int>(entry.width), static_cast<int>(entry.height),
                static_cast<int>(entry.x), font.baseline + static_cast<int>(entry.y), static_cast<int>(entry.advance),
                {}};
            font.fields.insert(font.fields.end(),
                {{code, "bitmapOffset", -1, entry.offset}, {code, "width", -1, entry.width},
                    {code, "height", -1, entry.height}, {code, "xAdvance", -1, entry.advance},
                    {code, "xOffset", -1, entry.x}, {code, "yOffset", -1, entry.y}});
            ReadPackedBits(font, glyph, bits, entry.offset, "bitmap");
            library.push_back(std::move(glyph));
        }
        PutGlyphs(font, library, std::max(lineRows, font.baseline + below));
        // A code between the first and the last that the font lacks is an
        // empty glyph as wide as the widest character, as this writer
        // fills it again: such glyphs (but the space) are no characters.
        // The first and the last glyph are characters whatever they hold,
        // since the range is written from the characters' own codes. An
        // empty character as wide as the widest is written just as a gap
        // is, so the widest is taken over every glyph read; and gaps are
        // dropped only where a character left is that wide, as the writer
        // would have it, else the font is kept whole: either way it is
        // written again byte for byte.
        std::map<char32_t, std::int64_t> advances;
        for (std::size_t k = 1; k + 1 < read.size(); ++k) {
            if (read[k].width == 0 || read[k].height == 0)
                advances.emplace(first + static_cast<char32_t>(k), read[k].advance);
        }
        int widest = 1;
        for (const ExportCharacter& character : font.characters)
            widest = std::max(widest, character.window.Columns());
        const auto gap = [&advances, widest](const ExportCharacter& character) {
            const auto advance = advances.find(character.code);
            return character.code != U' ' && advance != advances.end() && advance->second == widest + 1;
        };
        if (std::any_of(font.characters.begin(), font.characters.end(), [&](const ExportCharacter& character) {
                return !gap(character) && character.window.Columns() == widest;
            }))
            std::erase_if(font.characters, gap);
        return font;
    }
};

} // namespace

const ExportFormat& GfxFormat()
{
    static const Gfx format;
    return format;
}

} // namespace glyph
