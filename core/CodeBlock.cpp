/*
 * Turns a dot grid into the lines of text that store one character: a header, a record line
 * holding the cells as letters, then a data line per row of the window. CodeBlockLines gathers
 * them in that order and WriteCodeBlock appends them in one call. The record is built from the
 * whole grid, so it does not depend on the window's size.
 */
#include "CodeBlock.h"

#include "Radix.h"

namespace glyph {

std::string RecordCode(const DotGrid::CellSet& cells)
{
    std::string code;
    code.reserve(DotGrid::GroupCount);
    for (std::size_t first = 0; first < DotGrid::CellCount; first += DotGrid::GroupSize) {
        std::string bits;
        for (std::size_t at = first; at < first + DotGrid::GroupSize; ++at)
            bits += cells[at] ? '1' : '0';
        // Four bits give 0 to 15: cells 1, 0, 1, 0 read as binary 1010, which is 10, and become
        // "K".
        code += static_cast<char>('A' + BaseToInt(bits, 2));
    }
    return code;
}

std::string RecordCode(const DotGrid& grid)
{
    return RecordCode(grid.Cells());
}

std::string HeaderLine(const OutputSettings& settings)
{
    return settings.commentSign + "CHAR [" + settings.characterName + "]";
}

std::string RecordLine(const DotGrid::CellSet& cells, const OutputSettings& settings)
{
    return RecordMarker(settings) + RecordCode(cells);
}

std::vector<std::string> CodeBlockLines(const DotGrid& grid, GridWindow window, const OutputSettings& settings)
{
    std::vector<std::string> lines{HeaderLine(settings), RecordLine(grid.Cells(), settings)};
    for (int r = 1; r <= window.Rows(); ++r)
        lines.push_back(settings.dataLineStart + grid.RowBits(r, window) + settings.dataLineEnd);
    return lines;
}

void WriteCodeBlock(const DotGrid& grid, GridWindow window, const OutputSettings& settings, OutputLines& output)
{
    output.AppendLines(CodeBlockLines(grid, window, settings));
}

void WriteCodeBlock(const DotGrid& grid, int width, int height, const OutputSettings& settings, OutputLines& output)
{
    WriteCodeBlock(grid, GridWindow(width, height), settings, output);
}

} // namespace glyph
