#include "formats/CSource.h"
#include "formats/FormatRegistry.h"
#include "preview/PreviewTarget.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace glyph {
namespace {

constexpr int Width = 320;
constexpr int Height = 240;

// A 320 × 240 TFT drawn by Adafruit GFX with the font set: the cursor
// stands on the baseline, each glyph's bits run on from its bitmap offset,
// the top left one first, placed at its offsets from the cursor, which
// then moves on by its advance; a glyph past the right edge starts a new
// line a yAdvance below, as the library's wrap does.
class Gfx final : public PreviewTarget {
public:
    std::string_view Id() const override { return "gfx"; }
    std::string_view Label() const override { return "TFT kijelző, 320 × 240, Adafruit GFX"; }
    std::vector<int> Sizes() const override { return {Height}; }

    ExportLayout DriverLayout() const override { return FindFormat("gfx")->DefaultLayout(); }

    ExportOptions Export(const ExportOptions& chosen) const override { return FirmwareExport(chosen, "gfx", false); }

    PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const override
    {
        PreviewFrame frame{DisplayFrame(Width, Height), DisplayLook::Tft, Width, MissingOf(request.text, characters)};
        const std::vector<CToken> tokens = CTokens(exported);
        const auto bitmaps = FindInitializer(tokens, "Bitmaps");
        const auto glyphs = FindInitializer(tokens, "Glyphs");
        if (!bitmaps || !glyphs)
            return frame;
        // The font's own structure: its bitmaps, its glyphs, then the
        // first and the last code and the line's height.
        std::vector<std::int64_t> font;
        for (const CInitializer& initializer : Initializers(tokens)) {
            if (initializer.name != bitmaps->name && initializer.name != glyphs->name)
                font = NumbersOf(initializer.body);
        }
        if (font.size() < 3)
            return frame;
        const std::int64_t first = font[0];
        const std::int64_t last = font[1];
        const std::int64_t yAdvance = font[2];
        const std::vector<std::int64_t> bits = NumbersOf(bitmaps->body);
        std::vector<std::vector<std::int64_t>> glyph;
        for (const std::vector<CToken>& group : GroupsOf(glyphs->body))
            glyph.push_back(NumbersOf(group));
        // The cursor on the first line's baseline, as a sketch sets it
        // below the tallest glyph's top.
        std::int64_t ascent = 0;
        for (const std::vector<std::int64_t>& one : glyph) {
            if (one.size() == 6)
                ascent = std::max(ascent, -one[5]);
        }
        std::int64_t x = 0;
        std::int64_t y = ascent;
        for (const char32_t letter : request.text) {
            if (letter == U'\n') {
                x = 0;
                y += yAdvance;
                continue;
            }
            if (letter < first || letter > last || static_cast<std::size_t>(letter - first) >= glyph.size())
                continue;
            const std::vector<std::int64_t>& one = glyph[static_cast<std::size_t>(letter - first)];
            if (one.size() != 6)
                continue;
            const auto [offset, w, h, advance, xOffset, yOffset]
                = std::tuple{one[0], one[1], one[2], one[3], one[4], one[5]};
            if (w > 0 && h > 0 && x + xOffset + w > Width) {
                x = 0;
                y += yAdvance;
            }
            for (std::int64_t k = 0; k < w * h; ++k) {
                const std::uint32_t byte = NumberAt(bits, offset + k / 8);
                if ((byte >> (7 - k % 8) & 1) != 0)
                    frame.memory.Light(static_cast<int>(x + xOffset + k % w), static_cast<int>(y + yOffset + k / w));
            }
            x += advance;
        }
        return frame;
    }
};

} // namespace

const PreviewTarget& GfxTarget()
{
    static const Gfx target;
    return target;
}

} // namespace glyph
