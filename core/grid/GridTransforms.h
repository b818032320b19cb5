#pragma once

#include "grid/DotGrid.h"
#include "grid/GridWindow.h"

namespace glyph {

// The drawing tools: each takes all 144 cells and the window, and changes
// only the cells inside the window; the cells outside keep their states, as
// a change of the window never changes a cell. An empty window changes
// nothing.

enum class Direction { Left, Right, Up, Down };

// One dot in direction; dots pushed past the window's edge are lost, and
// the row or column left behind is dark.
DotGrid::CellSet ShiftCells(const DotGrid::CellSet& cells, GridWindow window, Direction direction);
// One dot in direction; dots pushed past the edge come back on the other
// side.
DotGrid::CellSet RollCells(const DotGrid::CellSet& cells, GridWindow window, Direction direction);
DotGrid::CellSet MirrorLeftRight(const DotGrid::CellSet& cells, GridWindow window);
DotGrid::CellSet MirrorTopBottom(const DotGrid::CellSet& cells, GridWindow window);
DotGrid::CellSet InvertCells(const DotGrid::CellSet& cells, GridWindow window);
// A quarter turn, which only a square window can take; any other window
// changes nothing.
DotGrid::CellSet RotateClockwise(const DotGrid::CellSet& cells, GridWindow window);
DotGrid::CellSet RotateAnticlockwise(const DotGrid::CellSet& cells, GridWindow window);
// Darkens the window's cells, as cutting the character out of it does.
DotGrid::CellSet ClearInside(const DotGrid::CellSet& cells, GridWindow window);
// Every lit cell of the grid moved by columns (right when positive) and
// rows (down when positive), window or not, as a whole font is moved; what
// passes the grid's edge is lost.
DotGrid::CellSet MoveCells(const DotGrid::CellSet& cells, int columns, int rows);
// The one tool that works outside the window: it darkens every cell there,
// the dots a record keeps though no data line shows them.
DotGrid::CellSet ClearOutside(const DotGrid::CellSet& cells, GridWindow window);
// The cells inside window.
const DotGrid::CellSet& WindowCells(GridWindow window);

} // namespace glyph
