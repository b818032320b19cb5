// Fuzzes reading a font from arbitrary bytes: whatever the file says of
// its sizes, bearings and bitmaps, opening it, drawing characters and
// putting them into a window neither crashes nor reads outside what
// FreeType returns, and never changes a cell outside the window.
//
// Input layout:
//   byte 0          the window's width and height, a nibble each
//   byte 1, 2       the offset right and down, as signed bytes
//   byte 3          a character code of its own, beside the fixed ones
//   the rest        the font file

#include "FuzzSupport.h"

#include "Font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::uint8_t window = input.Byte();
    const glyph::GridWindow grid(window & 0x0F, window >> 4);
    const fontread::Offset offset{static_cast<std::int8_t>(input.Byte()), static_cast<std::int8_t>(input.Byte())};
    const char32_t own = input.Byte();
    const std::string_view file = input.Rest();

    std::string error;
    const auto font = fontread::Font::Open(std::vector<unsigned char>(file.begin(), file.end()), 0, error);
    if (!font) {
        FUZZ_CHECK(!error.empty(), "a font refused without a reason");
        return 0;
    }
    FUZZ_CHECK(error.empty(), "a font opened with an error: " + error);
    const std::vector<int> sizes = font->Sizes();
    FUZZ_CHECK(!sizes.empty(), "an open font with no size");
    const fuzz::Cells around = fuzz::PatternCells(window);
    glyph::DotGrid::CellSet aroundCells;
    for (std::size_t at = 0; at < around.size(); ++at)
        aroundCells[at] = around[at];
    for (std::size_t which = 0; which < sizes.size() && which < 2; ++which) {
        if (!font->SetPixelSize(sizes[which]))
            continue;
        for (const char32_t code : {U'A', U'a', U'0', U'j', U'ő', own}) {
            const auto picture = font->Render(code);
            if (!picture)
                continue;
            FUZZ_CHECK(picture->width >= 0 && picture->height >= 0, "a picture of negative size");
            FUZZ_CHECK(picture->rows.size() == picture->RowBytes() * static_cast<std::size_t>(picture->height),
                "a picture's rows do not fill it");
            const fontread::Placed placed = fontread::Place(*picture, font->Ascent(), grid, offset, aroundCells);
            for (int r = 1; r <= glyph::GridSide; ++r) {
                for (int c = 1; c <= glyph::GridSide; ++c) {
                    const auto at = static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1);
                    if (!grid.Contains(r, c))
                        FUZZ_CHECK(placed.cells[at] == around[at], "a cell outside the window changed");
                }
            }
        }
    }
    return 0;
}
