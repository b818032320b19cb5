/*
 * Holds the 144 dots as one bit set and funnels each write, from a single cell to the whole
 * pattern, through SetCells, which compares old with new and tells the observers. Reads by cell go
 * through the bounds checks of IsCell, so a bad address gives dark rather than an error. The
 * static conversions touch no grid: they repack a set as words or rows by shifts and masks.
 */
#include "grid/DotGrid.h"

#include <utility>

namespace glyph {

Subscription DotGrid::Subscribe(Observer observer)
{
    return m_observers.Add(std::move(observer));
}

DotGrid::CellWords DotGrid::Words(const CellSet& cells)
{
    constexpr std::size_t WordBits = 64;
    // The mask is needed because to_ullong throws when a bit above the 64th is set. The last word
    // goes without: only 16 bits remain after the shift by 128.
    const CellSet word(~std::uint64_t{0});
    return {
        (cells & word).to_ullong(), ((cells >> WordBits) & word).to_ullong(), (cells >> (2 * WordBits)).to_ullong()};
}

DotGrid::CellSet DotGrid::FromWords(const CellWords& words)
{
    constexpr std::size_t WordBits = 64;
    return CellSet(words[0]) | CellSet(words[1]) << WordBits | CellSet(words[2]) << (2 * WordBits);
}

DotGrid::CellSet DotGrid::FromRows(const CellRows& rows)
{
    constexpr std::size_t WordBits = 64;
    CellWords words{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t bit = r * Side;
        const std::size_t inWord = bit % WordBits;
        // Bits above column 12 are cut off, or they would light cells of the next row.
        const std::uint64_t row = rows[r] & ((1U << Side) - 1);
        // Row index 5 starts at bit 60: its first four columns go to word 0, the other eight to
        // word 1. Index 10 splits likewise at bit 120; the last row lies wholly in word 2, so the
        // next word always exists.
        words[bit / WordBits] |= row << inWord;
        // A row that starts near a word's end goes on in the next one.
        if (inWord > WordBits - Side)
            words[bit / WordBits + 1] |= row >> (WordBits - inWord);
    }
    return FromWords(words);
}

DotGrid::CellRows DotGrid::Rows(const CellSet& cells)
{
    return Rows(Words(cells));
}

DotGrid::CellRows DotGrid::Rows(const CellWords& words)
{
    constexpr std::size_t WordBits = 64;
    constexpr std::uint64_t RowMask = (1U << Side) - 1;
    CellRows rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t bit = r * Side;
        const std::size_t inWord = bit % WordBits;
        std::uint64_t value = words[bit / WordBits] >> inWord;
        // A row that starts near a word's end goes on in the next one.
        if (inWord > WordBits - Side)
            value |= words[bit / WordBits + 1] << (WordBits - inWord);
        rows[r] = static_cast<std::uint16_t>(value & RowMask);
    }
    return rows;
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
    // The check must come first, as the bit set's operator[] does not check its index.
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
    // Stored before the observers are told, so that one reading the grid sees the new states.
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
    // Only the window's columns count here: a row below its height is still read.
    for (int c = 1; c <= window.Columns(); ++c)
        bits += Cell(r, c) ? '1' : '0';
    return bits;
}

std::string DotGrid::GroupBits(int g) const
{
    if (g < 1 || g > GroupCount)
        return {};
    std::string bits;
    // Group 2 covers cells 5 to 8, group 36 cells 141 to 144.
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
