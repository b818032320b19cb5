#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"

#include <algorithm>
#include <cstdio>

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
    // glyphs. GFX places a glyph's rows from its yOffset below the cursor's
    // row on: the baseline row is the lowest above the baseline, so that a
    // glyph standing on it has its bottom row on the cursor's row
    // (yOffset = 1 - top, with top the rows from the baseline up).
    void Write(
        std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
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
        std::size_t next = 0;
        int widest = 1;
        for (const ExportCharacter* character : sorted)
            widest = std::max(widest, character->window.Columns());
        for (char32_t code = first; code <= last; ++code) {
            // A code no character has is an empty glyph as wide as the widest.
            const bool drawn = next < sorted.size() && sorted[next]->code == code;
            const ExportCharacter* character = drawn ? sorted[next] : nullptr;
            const std::size_t at = offsets[next];
            const GlyphBox box = drawn ? BoxOf(*character, options.proportional) : GlyphBox{};
            const int advance = drawn ? box.advance : widest + 1;
            const int yOffset = drawn && box.height > 0 ? box.top - baseline : 0;
            text += "    {" + std::to_string(at) + ", " + std::to_string(box.width) + ", " + std::to_string(box.height)
                + ", " + std::to_string(advance) + ", " + std::to_string(box.penToLeft) + ", " + std::to_string(yOffset)
                + "}, // " + CodeText(code) + "\n";
            if (drawn)
                ++next;
        }
        text += "};\n\n";
        int tallest = 1;
        for (const ExportCharacter* character : sorted)
            tallest = std::max(tallest, character->window.Rows());
        text += "const GFXfont " + name + " PROGMEM = {(uint8_t*)" + name + "Bitmaps, (GFXglyph*)" + name + "Glyphs, "
            + Hex(static_cast<unsigned>(first)) + ", " + Hex(static_cast<unsigned>(last)) + ", "
            + std::to_string(tallest + 1) + "};\n";
    }

    // The dots where the library draws them from the pen at the window's
    // left edge: a proportional glyph's ink from the pen on.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const GlyphBox box = BoxOf(character, options.proportional);
        return UnpackedBits(PackedBits(character, box), box.width, box.height, box.top, box.penToLeft + 1);
    }
};

} // namespace

const ExportFormat& GfxFormat()
{
    static const Gfx format;
    return format;
}

} // namespace glyph
