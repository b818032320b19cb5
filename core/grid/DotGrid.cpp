/*
 * Holds the dots and passes every write through SetCells, which works out what really changed and
 * tells the observers. Setting one cell, toggling, clearing and loading from bits each prepare a
 * full set of cells first, so an operation leads to one notice at most.
 */
#include "grid/DotGrid.h"

#include <utility>

namespace glyph {

Subscription DotGrid::Subscribe(Observer observer)
{
    return m_observers.Add(std::move(observer));
}

// Counts row by row: (1, 1) is 1, (2, 1) is 13 and (12, 12) is 144. Nothing is checked here, so a
// caller that indexes a CellSet with the result must keep r and c within the grid.
int DotGrid::CellIndex(int r, int c)
{
    return (r - 1) * Side + c;
}

bool DotGrid::InWindow(int r, int c, int width, int height)
{
    return GridWindow(width, height).Contains(r, c);
}

bool DotGrid::IsCell(int index)
{
    return index >= 1 && index <= CellCount;
}

bool DotGrid::IsCell(int r, int c)
{
    // Checked apart from the index: (1, 13) would otherwise alias (2, 1).
    return r >= 1 && r <= Side && c >= 1 && c <= Side;
}

bool DotGrid::Cell(int index) const
{
    return IsCell(index) && m_cells[static_cast<std::size_t>(index - 1)];
}

bool DotGrid::Cell(int r, int c) const
{
    return IsCell(r, c) && Cell(CellIndex(r, c));
}

void DotGrid::SetCell(int index, bool lit)
{
    if (!IsCell(index))
        return;
    CellSet cells = m_cells;
    cells[static_cast<std::size_t>(index - 1)] = lit;
    SetCells(cells);
}

void DotGrid::SetCell(int r, int c, bool lit)
{
    if (IsCell(r, c))
        SetCell(CellIndex(r, c), lit);
}

void DotGrid::SetCells(const CellSet& cells)
{
    const CellSet changed = m_cells ^ cells;
    if (changed.none())
        return;
    // Stored before the observers are told: GridHistory gets the old states back by combining the
    // new ones with the changed cells.
    m_cells = cells;
    m_observers.Notify(changed);
}

void DotGrid::ToggleCell(int index)
{
    if (IsCell(index))
        SetCell(index, !Cell(index));
}

void DotGrid::ClearGrid()
{
    SetCells({});
}

std::string DotGrid::RowBits(int r, GridWindow window) const
{
    if (r < 1 || r > Side)
        return {};
    std::string bits;
    bits.reserve(static_cast<std::size_t>(window.Columns()));
    for (int c = 1; c <= window.Columns(); ++c)
        bits += Cell(r, c) ? '1' : '0';
    return bits;
}

std::string DotGrid::GroupBits(int g) const
{
    if (g < 1 || g > GroupCount)
        return {};
    std::string bits;
    // Group 1 is cells 1 to 4 and group 36 is cells 141 to 144, so each row holds three groups.
    for (int index = GroupSize * g - (GroupSize - 1); index <= GroupSize * g; ++index)
        bits += Cell(index) ? '1' : '0';
    return bits;
}

void DotGrid::SetAllFromBits(std::string_view bits)
{
    CellSet cells;
    for (std::size_t at = 0; at < CellCount && at < bits.size(); ++at)
        cells[at] = bits[at] == '1';
    SetCells(cells);
}

} // namespace glyph
