#pragma once

#include "DotGrid.h"
#include "OutputLines.h"
#include "OutputSettings.h"

#include <string>

namespace glyph {

// The 36 letters "A" … "P" that record all 144 cells, one per group of four,
// the group's first cell being the most significant bit.
std::string RecordCode(const DotGrid& grid);

// Appends the header line, the record line and one data line per row of the
// width × height window to output. A width or height above 12 acts as 12.
void WriteCodeBlock(const DotGrid& grid, int width, int height, const OutputSettings& settings, OutputLines& output);

} // namespace glyph
