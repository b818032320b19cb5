#include "preview/DisplayPicture.h"

#include <algorithm>

namespace glyph {
namespace {

// How a display of one look is drawn: its dots round (LEDs, which scroll)
// or square; the margin round them, in half dots; the dots a module or a
// cell has across and down, with a blank dot between them (0 for none);
// and its colours in each of its two colourings.
struct Look {
    bool round = false;
    int margin = 0;
    int groupColumns = 0;
    int groupRows = 0;
    std::uint32_t background[2];
    std::uint32_t lit[2];
    std::uint32_t dark[2];
};

const Look& LookOf(DisplayLook look)
{
    constexpr std::uint32_t Black = 0x000000;
    // In the order of DisplayLook.
    static const Look looks[] = {
        {false, 0, 0, 0, {Black, Black}, {0xFFFFFF, 0x3FB4FF}, {Black, Black}},
        {true, 1, 8, 0, {0x141414, 0x141414}, {0xFF2A1A, 0xFF2A1A}, {0x3C1410, 0x3C1410}},
        {false, 2, 5, 8, {0x8CB83A, 0x2238C8}, {0x1C2A10, 0xF0F4FF}, {0x80AC32, 0x2E46D8}},
        {false, 0, 0, 0, {Black, Black}, {0xFFFFFF, 0xFFFFFF}, {Black, Black}},
        {true, 1, 0, 0, {0x141414, 0x141414}, {0xFF2A1A, 0xFF2A1A}, {0x3C1410, 0x3C1410}},
    };
    return looks[static_cast<int>(look)];
}

int Colouring(const PictureStyle& style)
{
    return std::clamp(style.colouring, 0, 1);
}

// The pixels a dot takes: LEDs a little apart at least, to be round.
int Pitch(const Look& look, const PictureStyle& style)
{
    return std::max(look.round ? 4 : 1, style.scale);
}

// Where the dot at index along a side starts, groups of size apart.
int Start(const Look& look, int pitch, int index, int group)
{
    return pitch * (index + (group > 0 ? index / group : 0)) + look.margin * pitch / 2;
}

} // namespace

std::uint32_t LitColour(const PreviewFrame& frame, const PictureStyle& style)
{
    return LookOf(frame.look).lit[Colouring(style)];
}

std::uint32_t DarkColour(const PreviewFrame& frame, const PictureStyle& style)
{
    return LookOf(frame.look).dark[Colouring(style)];
}

std::pair<int, int> DotCentre(const PreviewFrame& frame, const PictureStyle& style, int column, int row)
{
    const Look& look = LookOf(frame.look);
    const int pitch = Pitch(look, style);
    return {
        Start(look, pitch, column, look.groupColumns) + pitch / 2, Start(look, pitch, row, look.groupRows) + pitch / 2};
}

RgbPicture DisplayPicture(const PreviewFrame& frame, int firstColumn, const PictureStyle& style)
{
    const Look& look = LookOf(frame.look);
    const int pitch = Pitch(look, style);
    const int columns = frame.shownColumns;
    const int rows = frame.memory.height;
    RgbPicture picture;
    const bool round = look.round;
    picture.width = Start(look, pitch, columns - 1, look.groupColumns) + pitch + look.margin * pitch / 2;
    picture.height = Start(look, pitch, rows - 1, look.groupRows) + pitch + look.margin * pitch / 2;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
        look.background[Colouring(style)]);
    const std::uint32_t lit = LitColour(frame, style);
    const std::uint32_t dark = DarkColour(frame, style);
    // A round LED fills the circle within its square, a pixel short of the
    // square's edge so that neighbours stand apart.
    const double radius = pitch / 2.0 - 0.75;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t colour = frame.memory.Lit(firstColumn + column, row) ? lit : dark;
            const int left = Start(look, pitch, column, look.groupColumns);
            const int top = Start(look, pitch, row, look.groupRows);
            for (int y = 0; y < pitch; ++y) {
                for (int x = 0; x < pitch; ++x) {
                    if (round) {
                        const double dx = x + 0.5 - pitch / 2.0;
                        const double dy = y + 0.5 - pitch / 2.0;
                        if (dx * dx + dy * dy > radius * radius)
                            continue;
                    }
                    picture.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width)
                        + static_cast<std::size_t>(left + x)]
                        = colour;
                }
            }
        }
    }
    return picture;
}

std::vector<int> ScrollSteps(const PreviewFrame& frame)
{
    // An LED display scrolls whatever the text's length; the others show
    // what fits.
    if (!LookOf(frame.look).round)
        return {0};
    std::vector<int> steps;
    for (int first = -frame.shownColumns; first < frame.memory.width; ++first)
        steps.push_back(first);
    return steps;
}

} // namespace glyph
