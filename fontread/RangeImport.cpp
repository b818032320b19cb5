#include "RangeImport.h"

#include "block/BlockCodec.h"
#include "block/CharacterCode.h"
#include "support/InParallel.h"

#include <algorithm>
#include <iterator>

namespace fontread {

std::optional<ImportedBlocks> ImportBlocks(const Font& font, const std::vector<char32_t>& codes,
    glyph::GridWindow window, Offset offset, const glyph::OutputSettings& settings, const glyph::Progress& progress)
{
    ImportedBlocks imported;
    // Drawn one after another, as the font's face draws one character at a
    // time; then placed and written as blocks a range of characters on each
    // thread. On one thread, placing and writing them were two thirds of
    // bringing in a whole font (windowbench's import).
    struct Drawn {
        char32_t code = 0;
        Picture picture;
    };
    std::vector<Drawn> drawn;
    constexpr std::size_t ProgressEvery = 256;
    const auto total = static_cast<int>(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) {
        if (progress && k % ProgressEvery == ProgressEvery - 1 && !progress(static_cast<int>(k), total))
            return std::nullopt;
        const char32_t code = codes[k];
        auto picture = font.Render(code);
        if (!picture) {
            imported.missing.push_back(code);
            continue;
        }
        drawn.push_back({code, std::move(*picture)});
    }
    // One codec for the whole range, which may write thousands of blocks.
    const glyph::BlockCodec codec(settings);
    constexpr std::size_t LeastRange = 256;
    struct alignas(64) Range {
        std::vector<std::string> lines;
        std::vector<char32_t> cut;
    };
    std::vector<Range> ranges(glyph::ParallelRanges(drawn.size(), LeastRange));
    glyph::InParallelRanges(drawn.size(), LeastRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        Range& range = ranges[part];
        for (std::size_t k = begin; k < end; ++k) {
            const Placed placed = Place(drawn[k].picture, font.Ascent(), window, offset);
            if (placed.cut)
                range.cut.push_back(drawn[k].code);
            for (std::string& line : codec.Block(placed.cells, window, glyph::NameOfCode(drawn[k].code)))
                range.lines.push_back(std::move(line));
        }
    });
    std::size_t lines = 0;
    for (const Range& range : ranges)
        lines += range.lines.size();
    imported.lines.reserve(lines);
    for (Range& range : ranges) {
        imported.lines.insert(imported.lines.end(), std::make_move_iterator(range.lines.begin()),
            std::make_move_iterator(range.lines.end()));
        imported.cut.insert(imported.cut.end(), range.cut.begin(), range.cut.end());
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
