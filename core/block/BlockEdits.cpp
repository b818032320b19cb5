/*
 * Plans a block's rewrite as a line range with its replacement, and carries line numbers or whole
 * texts across such edits, whose positions all count in the unedited text.
 */
#include "block/BlockEdits.h"

#include "block/BlockCodec.h"

#include <algorithm>

namespace glyph {

std::optional<BlockEdit> UpdateBlock(const OutputLines& output, int recordLine, const DotGrid::CellSet& cells,
    GridWindow window, const OutputSettings& settings)
{
    const BlockCodec codec(settings);
    const auto character = codec.Read(output, recordLine);
    if (!character)
        return std::nullopt;
    // The removed count comes from the data lines found, not from window: 8 old rows and 12 new
    // ones take out 9 lines and put in 13.
    BlockEdit edit{recordLine, 1 + character->height, {codec.RecordLine(cells)}};
    for (std::string& line : codec.DataLines(cells, window))
        edit.lines.push_back(std::move(line));
    return edit;
}

int LineAfterEdits(int line, const std::vector<BlockEdit>& edits)
{
    int moved = line;
    for (const BlockEdit& edit : edits) {
        if (edit.first + edit.removed > line)
            break;
        moved += static_cast<int>(edit.lines.size()) - edit.removed;
    }
    return moved;
}

std::vector<std::string> WithEdits(const std::vector<std::string>& lines, const std::vector<BlockEdit>& edits)
{
    std::vector<std::string> result;
    result.reserve(lines.size());
    std::size_t next = 0;
    for (const BlockEdit& edit : edits) {
        const auto first = static_cast<std::size_t>(edit.first);
        result.insert(result.end(), lines.begin() + static_cast<std::ptrdiff_t>(next),
            lines.begin() + static_cast<std::ptrdiff_t>(first));
        result.insert(result.end(), edit.lines.begin(), edit.lines.end());
        next = first + static_cast<std::size_t>(edit.removed);
    }
    result.insert(result.end(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(next, lines.size())), lines.end());
    return result;
}

} // namespace glyph
