#pragma once

#include <cstdint>
#include <vector>

namespace glyph {

// A display's memory seen as its dots: lit or dark, from the top left.
struct DisplayFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;

    DisplayFrame() = default;
    DisplayFrame(int w, int h)
        : width(w)
        , height(h)
        , dots(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)
    {
    }

    bool Lit(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height
            && dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
    // A dot past the display's edge is dropped, as the display's memory
    // has no place for it.
    void Light(int x, int y, bool lit = true)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                = lit ? 1 : 0;
    }

    bool operator==(const DisplayFrame&) const = default;
};

} // namespace glyph
