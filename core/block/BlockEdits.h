#pragma once

#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <optional>
#include <string>
#include <vector>

namespace glyph {

// Edits of the output's blocks, and where lines stand once they are made.

// The block whose record line is recordLine written again from cells with
// window and settings: its record line and data lines, the header kept as
// it stands. Nothing when that line holds no record any more.
std::optional<BlockEdit> UpdateBlock(const OutputLines& output, int recordLine, const DotGrid::CellSet& cells,
    GridWindow window, const OutputSettings& settings);

// Where a line that no edit reaches into before it stands once edits, in
// order, are made: a block edit may lengthen or shorten a block only after
// its record line.
int LineAfterEdits(int line, const std::vector<BlockEdit>& edits);

// lines with edits made, which are in order and do not overlap.
std::vector<std::string> WithEdits(const std::vector<std::string>& lines, const std::vector<BlockEdit>& edits);

} // namespace glyph
