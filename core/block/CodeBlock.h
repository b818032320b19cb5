#pragma once

#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <string>
#include <vector>

namespace glyph {

// The 36 letters "A" … "P" that record all 144 cells, one per group of four,
// the group's first cell being the most significant bit.
std::string RecordCode(const DotGrid::CellSet& cells);
std::string RecordCode(const DotGrid& grid);

std::string HeaderLine(const OutputSettings& settings);
std::string RecordLine(const DotGrid::CellSet& cells, const OutputSettings& settings);

// The header line, the record line and one data line per row of the window.
std::vector<std::string> CodeBlockLines(const DotGrid& grid, GridWindow window, const OutputSettings& settings);

// Appends the lines of one code block to the end of output, as one change.
void WriteCodeBlock(const DotGrid& grid, GridWindow window, const OutputSettings& settings, OutputLines& output);
void WriteCodeBlock(const DotGrid& grid, int width, int height, const OutputSettings& settings, OutputLines& output);

} // namespace glyph
