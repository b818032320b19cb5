/*
 * Keeps the state of each cell and reports changes to one listener. Writing by row and column,
 * toggling, clearing and loading bits all end in SetCell(int, bool), the one place that changes
 * m_cells and calls the listener.
 */
#include "DotGrid.h"

#include <algorithm>
#include <utility>

namespace glyph {

void DotGrid::SetListener(Listener listener)
{
    m_listener = std::move(listener);
}

int DotGrid::CellIndex(int r, int c)
{
    // Row by row: (1, 1) gives 1, (2, 1) gives 13 and (12, 12) gives 144. The range is not checked
    // here.
    return (r - 1) * Side + c;
}

bool DotGrid::InWindow(int r, int c, int width, int height)
{
    return c <= width && r <= height;
}

bool DotGrid::IsCell(int index)
{
    return index >= 1 && index <= CellCount;
}

bool DotGrid::Cell(int index) const
{
    return IsCell(index) && m_cells[index - 1];
}

bool DotGrid::Cell(int r, int c) const
{
    // Checked apart from the index: (1, 13) would otherwise alias (2, 1).
    return r >= 1 && r <= Side && c >= 1 && c <= Side && Cell(CellIndex(r, c));
}

void DotGrid::SetCell(int index, bool lit)
{
    if (!IsCell(index) || m_cells[index - 1] == lit)
        return;
    m_cells[index - 1] = lit;
    // Called after the cell is stored, so a listener that reads the grid sees the new state.
    if (m_listener)
        m_listener(index, lit);
}

void DotGrid::SetCell(int r, int c, bool lit)
{
    if (r >= 1 && r <= Side && c >= 1 && c <= Side)
        SetCell(CellIndex(r, c), lit);
}

void DotGrid::ToggleCell(int index)
{
    if (IsCell(index))
        SetCell(index, !m_cells[index - 1]);
}

void DotGrid::ClearGrid()
{
    // Goes through SetCell so that the listener hears of each lit cell going dark.
    for (int index = 1; index <= CellCount; ++index)
        SetCell(index, false);
}

std::string DotGrid::RowBits(int r, int width) const
{
    if (r < 1 || r > Side)
        return {};
    // The lower bound also keeps a negative width from becoming a huge size in reserve.
    const int columns = std::clamp(width, 0, Side);
    std::string bits;
    bits.reserve(static_cast<std::size_t>(columns));
    for (int c = 1; c <= columns; ++c)
        bits += Cell(r, c) ? '1' : '0';
    return bits;
}

std::string DotGrid::GroupBits(int g) const
{
    if (g < 1 || g > GroupCount)
        return {};
    std::string bits;
    // Group 1 covers cells 1 to 4, group 36 cells 141 to 144.
    for (int index = GroupSize * g - (GroupSize - 1); index <= GroupSize * g; ++index)
        bits += Cell(index) ? '1' : '0';
    return bits;
}

void DotGrid::SetAllFromBits(std::string_view bits)
{
    for (int index = 1; index <= CellCount; ++index) {
        const auto at = static_cast<std::size_t>(index - 1);
        SetCell(index, at < bits.size() && bits[at] == '1');
    }
}

} // namespace glyph
