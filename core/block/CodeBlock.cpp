/*
 * Makes the texts of a code block by handing the work to BlockCodec, built anew for the one call
 * wherever settings matter.
 */
#include "block/CodeBlock.h"

#include "block/BlockCodec.h"

namespace glyph {

std::string RecordCode(const DotGrid::CellSet& cells)
{
    return BlockCodec::RecordCode(cells);
}

std::string RecordCode(const DotGrid& grid)
{
    return RecordCode(grid.Cells());
}

std::string HeaderLine(const OutputSettings& settings)
{
    // The name is taken from settings here, while the codec itself wants it as an argument.
    return BlockCodec(settings).HeaderLine(settings.characterName);
}

std::string RecordLine(const DotGrid::CellSet& cells, const OutputSettings& settings)
{
    return BlockCodec(settings).RecordLine(cells);
}

std::vector<std::string> CodeBlockLines(const DotGrid& grid, GridWindow window, const OutputSettings& settings)
{
    return BlockCodec(settings).Block(grid.Cells(), window, settings.characterName);
}

void WriteCodeBlock(const DotGrid& grid, GridWindow window, const OutputSettings& settings, OutputLines& output)
{
    // The lines are complete before output is touched, so it gets the whole block in a single
    // call.
    output.AppendLines(CodeBlockLines(grid, window, settings));
}

void WriteCodeBlock(const DotGrid& grid, int width, int height, const OutputSettings& settings, OutputLines& output)
{
    WriteCodeBlock(grid, GridWindow(width, height), settings, output);
}

} // namespace glyph
