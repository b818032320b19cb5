#pragma once

#include "preview/PreviewTarget.h"

#include <cstdint>
#include <vector>

namespace glyph {

// A picture in 8-bit red, green and blue, 0xRRGGBB a pixel, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// How the display is drawn: how many pixels a dot takes (its pitch on the
// LED displays), and which of its two colourings (white or blue on an
// OLED, a green or a blue backlight on an LCD).
struct PictureStyle {
    int scale = 3;
    int colouring = 0;
};

// The display as it looks showing its memory from column firstColumn on,
// as many columns as it shows; columns outside the memory are dark.
RgbPicture DisplayPicture(const PreviewFrame& frame, int firstColumn, const PictureStyle& style);

// The middle pixel of the dot at column, row of the display in the picture.
std::pair<int, int> DotCentre(const PreviewFrame& frame, const PictureStyle& style, int column, int row);

// The colour a lit and a dark dot has in the middle.
std::uint32_t LitColour(const PreviewFrame& frame, const PictureStyle& style);
std::uint32_t DarkColour(const PreviewFrame& frame, const PictureStyle& style);

// The first column of each step of a scroll: the text coming in from the
// right edge until it has gone out at the left; one step where it does not
// scroll.
std::vector<int> ScrollSteps(const PreviewFrame& frame);

} // namespace glyph
