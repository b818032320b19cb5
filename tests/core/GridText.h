#pragma once

#include "grid/DotGrid.h"

#include <string>
#include <string_view>

// All 144 cells of a grid as "1" / "0" in CellIndex order, so that a whole
// grid compares, and fails, as one readable text.
inline std::string CellsOf(const glyph::DotGrid& grid)
{
    std::string cells;
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
        cells += grid.Cell(index) ? '1' : '0';
    return cells;
}

// A 144-cell text from its beginning; the cells after it are dark.
inline std::string CellsStartingWith(std::string_view beginning)
{
    std::string cells(beginning);
    cells.resize(glyph::DotGrid::CellCount, '0');
    return cells;
}

// The letter A of the 5 × 7 window, top row first.
inline void DrawLetterA(glyph::DotGrid& grid)
{
    constexpr std::string_view rows[] = {"01110", "10001", "10001", "11111", "10001", "10001", "10001"};
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 5; ++c)
            grid.SetCell(r, c, rows[r - 1][static_cast<std::size_t>(c - 1)] == '1');
}
