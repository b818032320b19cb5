#include "block/RecordWalk.h"

#include "block/Radix.h"
#include "support/Utf8.h"

#include <string>

namespace glyph {
namespace {

constexpr char32_t FirstLetter = 'A';
// Codes past this belong to no 8-bit character set.
constexpr char32_t LastEightBitCode = 0xFF;
constexpr std::string_view DarkGroup = "0000";

} // namespace

void DecodeRecord(std::string_view line, std::string_view marker, DotGrid& grid)
{
    const std::size_t markerAt = line.find(marker);
    if (markerAt == std::string_view::npos)
        return;
    std::size_t pos = markerAt + marker.size();
    std::string bits;
    bits.reserve(std::size_t{DotGrid::CellCount} * 2);
    for (int g = 1; g <= DotGrid::GroupCount; ++g) {
        const char32_t code = pos < line.size() ? NextCodePoint(line, pos) : BadCodePoint;
        // A letter past "P" writes five or more bits, so every later group
        // lands further along and only the first 144 bits reach the grid.
        if (code >= FirstLetter && code <= LastEightBitCode)
            bits += IntToBase(static_cast<std::int32_t>(code - FirstLetter), 2, 4);
        else
            bits += DarkGroup;
    }
    grid.SetAllFromBits(bits);
}

WalkResult RecordWalk::LoadPreviousRecord(DotGrid& grid, const OutputSettings& settings, const OutputLines& output)
{
    const std::string marker = RecordMarker(settings);
    const int found = output.FindBefore(marker, m_currentRecordLine);
    if (found < 0)
        return {false, ReachedStartMessage};
    return Load(found, marker, grid, output);
}

WalkResult RecordWalk::LoadNextRecord(DotGrid& grid, const OutputSettings& settings, const OutputLines& output)
{
    const std::string marker = RecordMarker(settings);
    const int found = output.FindAfter(marker, m_currentRecordLine);
    if (found < 0)
        return {false, ReachedEndMessage};
    return Load(found, marker, grid, output);
}

WalkResult RecordWalk::LoadRecordAt(int line, DotGrid& grid, const OutputSettings& settings, const OutputLines& output)
{
    const std::string marker = RecordMarker(settings);
    if (output.Line(line).find(marker) == std::string::npos)
        return {false, NoRecordMessage};
    return Load(line, marker, grid, output);
}

WalkResult RecordWalk::Load(int index, const std::string& marker, DotGrid& grid, const OutputLines& output)
{
    m_currentRecordLine = index;
    DecodeRecord(output.Line(index), marker, grid);
    return {true, {}};
}

} // namespace glyph
