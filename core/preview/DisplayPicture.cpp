#include "preview/DisplayPicture.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// A style's scale for each logical pixel of the window's.
constexpr int ScalePerPixel = 3;
// LEDs as large as the editor's lamps, a pitch of 16 apart, where the
// chain fits the window's 680 pixels so; smaller where it does not, and
// four pixels apart at least, to be round.
constexpr int LampPitch = 16;
constexpr int FittingWidth = 680;
constexpr int SmallestLed = 4;

// The dots a picture has across, the blank ones between groups and its
// margin (a dot's) included.
int DotsAcross(const PreviewFrame& frame, const Look& look)
{
    const int columns = std::max(frame.shownColumns, 1);
    return columns + (look.groupColumns > 0 ? (columns - 1) / look.groupColumns : 0) + look.margin;
}

// The pixels a dot takes.
int Pitch(const PreviewFrame& frame, const Look& look, const PictureStyle& style)
{
    if (!look.round)
        return std::max(1, style.scale);
    const int fitting = FittingWidth * style.scale / ScalePerPixel / DotsAcross(frame, look);
    return std::clamp(
        fitting, std::max(SmallestLed, style.scale), std::max(SmallestLed, LampPitch * style.scale / ScalePerPixel));
}

// Where the dot at index along a side starts, groups of size apart.
int Start(const Look& look, int pitch, int index, int group)
{
    return pitch * (index + (group > 0 ? index / group : 0)) + look.margin * pitch / 2;
}

// The editor's lamp: a body 13 sixteenths of its pitch across, a grey rim
// a pixel wide round it where the LED is large enough to have one, and a
// white highlight up and left of the middle, as the editor draws it.
constexpr std::uint32_t RimColour = 0x808080;
constexpr std::uint32_t HighlightColour = 0xFFFFFF;
constexpr int RimFrom = 8;
constexpr int HighlightFrom = 10;

// The colour of the LED's pixel at (x, y) of its pitch, or nothing outside
// it.
std::optional<std::uint32_t> LedPixel(int pitch, std::pair<int, int> at, std::uint32_t body)
{
    const auto [x, y] = at;
    const double middle = pitch / 2.0;
    // Smaller LEDs fill the circle within their square, a pixel short of
    // its edge so that neighbours stand apart.
    const double radius = pitch >= RimFrom ? pitch * 13.0 / 32.0 : middle - 0.75;
    const double dx = x + 0.5 - middle;
    const double dy = y + 0.5 - middle;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > radius)
        return std::nullopt;
    if (pitch >= HighlightFrom) {
        // The highlight is 3 of the body's 13 across, its middle 2 of 13
        // up and left of the body's.
        const double shine = 2.0 * radius * 2.0 / 13.0;
        const double hx = dx + shine;
        const double hy = dy + shine;
        if (std::sqrt(hx * hx + hy * hy) <= 2.0 * radius * 1.5 / 13.0)
            return HighlightColour;
    }
    if (pitch >= RimFrom && distance > radius - 1.0)
        return RimColour;
    return body;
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
    const int pitch = Pitch(frame, look, style);
    return {
        Start(look, pitch, column, look.groupColumns) + pitch / 2, Start(look, pitch, row, look.groupRows) + pitch / 2};
}

RgbPicture DisplayPicture(const PreviewFrame& frame, int firstColumn, const PictureStyle& style)
{
    const Look& look = LookOf(frame.look);
    const int pitch = Pitch(frame, look, style);
    const int columns = frame.shownColumns;
    const int rows = frame.memory.height;
    RgbPicture picture;
    picture.width = Start(look, pitch, columns - 1, look.groupColumns) + pitch + look.margin * pitch / 2;
    picture.height = Start(look, pitch, rows - 1, look.groupRows) + pitch + look.margin * pitch / 2;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
        look.background[Colouring(style)]);
    // A dot's pixels, lit and dark, worked out once: a picture of 16 LED
    // modules has a thousand dots (windowbench's "a scroll step").
    std::vector<std::optional<std::uint32_t>> lit;
    std::vector<std::optional<std::uint32_t>> dark;
    for (int y = 0; y < pitch; ++y) {
        for (int x = 0; x < pitch; ++x) {
            lit.push_back(look.round ? LedPixel(pitch, {x, y}, LitColour(frame, style)) : LitColour(frame, style));
            dark.push_back(look.round ? LedPixel(pitch, {x, y}, DarkColour(frame, style)) : DarkColour(frame, style));
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto& dot = frame.memory.Lit(firstColumn + column, row) ? lit : dark;
            const int left = Start(look, pitch, column, look.groupColumns);
            const int top = Start(look, pitch, row, look.groupRows);
            for (int y = 0; y < pitch; ++y) {
                for (int x = 0; x < pitch; ++x) {
                    if (const auto colour = dot[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch)
                            + static_cast<std::size_t>(x)])
                        picture.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width)
                            + static_cast<std::size_t>(left + x)]
                            = *colour;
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
