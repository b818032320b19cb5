/*
 * Turns character codes into block text: the font renders each at its current pixel size, so a
 * caller sets that first, and StartingPixelSize only proposes one.
 */
#include "RangeImport.h"

#include "block/BlockCodec.h"
#include "block/CharacterCode.h"

#include <algorithm>

namespace fontread {

std::optional<ImportedBlocks> ImportBlocks(const Font& font, const std::vector<char32_t>& codes,
    glyph::GridWindow window, Offset offset, const glyph::OutputSettings& settings, const glyph::Progress& progress)
{
    ImportedBlocks imported;
    // One codec for the whole range, which may write thousands of blocks.
    const glyph::BlockCodec codec(settings);
    constexpr std::size_t ProgressEvery = 256;
    const auto total = static_cast<int>(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // Called with the count already done: 300 codes give one call, at k = 255, and fewer than
        // 256 give none. Stopping discards the blocks gathered so far.
        if (progress && k % ProgressEvery == ProgressEvery - 1 && !progress(static_cast<int>(k), total))
            return std::nullopt;
        const char32_t code = codes[k];
        const auto picture = font.Render(code);
        if (!picture) {
            imported.missing.push_back(code);
            continue;
        }
        const Placed placed = Place(*picture, font.Ascent(), window, offset);
        // A cut character is still written below, with the dots that fit.
        if (placed.cut)
            imported.cut.push_back(code);
        for (std::string& line : codec.Block(placed.cells, window, glyph::NameOfCode(code)))
            imported.lines.push_back(std::move(line));
    }
    return imported;
}

int StartingPixelSize(const Font& font, glyph::GridWindow window)
{
    const std::vector<int> sizes = font.Sizes();
    // A scalable font not offering the window's height falls through to its current size, as
    // bitmap fonts do.
    if (font.Scalable() && std::find(sizes.begin(), sizes.end(), window.Rows()) != sizes.end())
        return window.Rows();
    return font.PixelSize();
}

} // namespace fontread
