#pragma once

#include "grid/GridWindow.h"
#include "support/ObserverList.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace glyph {

// The 12 × 12 dot pattern of the character being edited. Rows, columns,
// cell indexes and groups count from 1. The grid knows nothing of the
// visible window: operations that need it are handed one.
class DotGrid {
public:
    static constexpr int Side = GridSide;
    static constexpr int CellCount = Side * Side;
    static constexpr int GroupSize = 4;
    static constexpr int GroupCount = CellCount / GroupSize;

    // The states of all 144 cells, or a set of cells: bit k - 1 is the cell
    // with CellIndex k.
    using CellSet = std::bitset<CellCount>;
    // Each row of a set as a number, the cell of column c in bit c - 1:
    // twelve numbers to read a character by, where its 144 bits one by one
    // were most of an export's time (convertbench's rows).
    using CellRows = std::array<std::uint16_t, Side>;
    static CellRows Rows(const CellSet& cells);
    // A set as three 64-bit words, its first cell in bit 0 of the first,
    // and back.
    using CellWords = std::array<std::uint64_t, 3>;
    static CellWords Words(const CellSet& cells);
    static CellSet FromWords(const CellWords& words);
    static CellRows Rows(const CellWords& words);
    // The set whose rows are rows, the inverse of Rows.
    static CellSet FromRows(const CellRows& rows);

    // Told once per operation of the cells whose state really changed; the
    // grid already holds their new states. Nothing changed, nothing told.
    using Observer = std::function<void(const CellSet& changed)>;

    [[nodiscard]] Subscription Subscribe(Observer observer);

    static constexpr int CellIndex(int r, int c) { return (r - 1) * Side + c; }
    // The thin form of GridWindow::Contains for those who hold a width and
    // a height.
    static bool InWindow(int r, int c, int width, int height);

    // An address outside the grid reads as dark and is never written.
    bool Cell(int index) const;
    bool Cell(int r, int c) const;
    void SetCell(int index, bool lit);
    void SetCell(int r, int c, bool lit);

    const CellSet& Cells() const { return m_cells; }
    // Every cell at once, as one change.
    void SetCells(const CellSet& cells);

    void ToggleCell(int index);
    void ClearGrid();

    // One "1" or "0" per column of row r that the window has; the empty
    // text for a row outside the grid or an empty window.
    std::string RowBits(int r, GridWindow window) const;
    std::string RowBits(int r, int width) const { return RowBits(r, GridWindow(width, Side)); }
    // The four cells of group g as "1" / "0"; empty for a group outside 1 … 36.
    std::string GroupBits(int g) const;
    // Cell k is lit exactly when character k of bits is "1"; a missing
    // character darkens its cell, characters past the 144th are ignored.
    void SetAllFromBits(std::string_view bits);

private:
    static bool IsCell(int index);
    static bool IsCell(int r, int c);

    CellSet m_cells;
    ObserverList<const CellSet&> m_observers;
};

} // namespace glyph
