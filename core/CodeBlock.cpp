#include "CodeBlock.h"

#include "Radix.h"

#include <algorithm>

namespace glyph {

std::string RecordCode(const DotGrid& grid)
{
    std::string code;
    code.reserve(DotGrid::GroupCount);
    for (int g = 1; g <= DotGrid::GroupCount; ++g)
        code += static_cast<char>('A' + BaseToInt(grid.GroupBits(g), 2));
    return code;
}

void WriteCodeBlock(const DotGrid& grid, int width, int height, const OutputSettings& settings, OutputLines& output)
{
    output.Append(settings.commentSign + "CHAR [" + settings.characterName + "]");
    output.Append(RecordMarker(settings) + RecordCode(grid));
    const int rows = std::min(height, DotGrid::Side);
    for (int r = 1; r <= rows; ++r)
        output.Append(settings.dataLineStart + grid.RowBits(r, width) + settings.dataLineEnd);
}

} // namespace glyph
