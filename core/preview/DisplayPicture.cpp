#include "preview/DisplayPicture.h"

#include <algorithm>

namespace glyph {
namespace {

constexpr int ModuleSide = 8;
constexpr int CellColumns = 5;
constexpr int CellRows = 8;
constexpr std::uint32_t Black = 0x000000;

bool Round(DisplayLook look)
{
    return look == DisplayLook::LedModules || look == DisplayLook::LedSign;
}

// The pixels a dot takes: LEDs a little apart at least, to be round.
int Pitch(const PreviewFrame& frame, const PictureStyle& style)
{
    return Round(frame.look) ? std::max(4, style.scale) : std::max(1, style.scale);
}

// Where a dot's square starts, with the gaps between modules and cells.
int Left(const PreviewFrame& frame, int pitch, int column)
{
    switch (frame.look) {
    case DisplayLook::LedModules:
        return pitch * (column + column / ModuleSide) + pitch / 2;
    case DisplayLook::LedSign:
        return pitch * column + pitch / 2;
    case DisplayLook::CharacterLcd:
        return pitch * (column + column / CellColumns) + pitch;
    default:
        return pitch * column;
    }
}

int Top(const PreviewFrame& frame, int pitch, int row)
{
    switch (frame.look) {
    case DisplayLook::LedModules:
    case DisplayLook::LedSign:
        return pitch * row + pitch / 2;
    case DisplayLook::CharacterLcd:
        return pitch * (row + row / CellRows) + pitch;
    default:
        return pitch * row;
    }
}

std::uint32_t Background(const PreviewFrame& frame, const PictureStyle& style)
{
    switch (frame.look) {
    case DisplayLook::LedModules:
    case DisplayLook::LedSign:
        return 0x141414;
    case DisplayLook::CharacterLcd:
        return style.colouring == 0 ? 0x8CB83A : 0x2238C8;
    default:
        return Black;
    }
}

} // namespace

std::uint32_t LitColour(const PreviewFrame& frame, const PictureStyle& style)
{
    switch (frame.look) {
    case DisplayLook::LedModules:
    case DisplayLook::LedSign:
        return 0xFF2A1A;
    case DisplayLook::CharacterLcd:
        return style.colouring == 0 ? 0x1C2A10 : 0xF0F4FF;
    case DisplayLook::Oled:
        return style.colouring == 0 ? 0xFFFFFF : 0x3FB4FF;
    case DisplayLook::Tft:
        return 0xFFFFFF;
    }
    return 0xFFFFFF;
}

std::uint32_t DarkColour(const PreviewFrame& frame, const PictureStyle& style)
{
    switch (frame.look) {
    case DisplayLook::LedModules:
    case DisplayLook::LedSign:
        return 0x3C1410;
    case DisplayLook::CharacterLcd:
        return style.colouring == 0 ? 0x80AC32 : 0x2E46D8;
    default:
        return Black;
    }
}

std::pair<int, int> DotCentre(const PreviewFrame& frame, const PictureStyle& style, int column, int row)
{
    const int pitch = Pitch(frame, style);
    return {Left(frame, pitch, column) + pitch / 2, Top(frame, pitch, row) + pitch / 2};
}

RgbPicture DisplayPicture(const PreviewFrame& frame, int firstColumn, const PictureStyle& style)
{
    const int pitch = Pitch(frame, style);
    const int columns = frame.shownColumns;
    const int rows = frame.memory.height;
    RgbPicture picture;
    const bool round = Round(frame.look);
    const bool lcd = frame.look == DisplayLook::CharacterLcd;
    picture.width = Left(frame, pitch, columns - 1) + pitch + (round ? pitch / 2 : lcd ? pitch : 0);
    picture.height = Top(frame, pitch, rows - 1) + pitch + (round ? pitch / 2 : lcd ? pitch : 0);
    picture.pixels.assign(
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), Background(frame, style));
    const std::uint32_t lit = LitColour(frame, style);
    const std::uint32_t dark = DarkColour(frame, style);
    // A round LED fills the circle within its square, a pixel short of the
    // square's edge so that neighbours stand apart.
    const double radius = pitch / 2.0 - 0.75;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t colour = frame.memory.Lit(firstColumn + column, row) ? lit : dark;
            const int left = Left(frame, pitch, column);
            const int top = Top(frame, pitch, row);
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
    if (frame.shownColumns >= frame.memory.width && frame.look != DisplayLook::LedModules
        && frame.look != DisplayLook::LedSign)
        return {0};
    std::vector<int> steps;
    for (int first = -frame.shownColumns; first < frame.memory.width; ++first)
        steps.push_back(first);
    return steps;
}

} // namespace glyph
