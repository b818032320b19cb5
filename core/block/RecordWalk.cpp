/*
 * Steps from one record line of the output to another and decodes the one it reaches into the
 * grid. The public loaders differ in how they find the line; Load then moves the walk and fills
 * the grid for all of them. A search that fails returns before Load, so both the grid and the
 * place of the walk stay as they were.
 */
#include "block/RecordWalk.h"

#include <string>

namespace glyph {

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
