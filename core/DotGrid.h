#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace glyph {

// The 12 × 12 dot pattern of the character being edited. Rows, columns,
// cell indexes and groups count from 1. The grid knows nothing of the
// visible window: operations that need it are handed width and height.
class DotGrid {
public:
    static constexpr int Side = 12;
    static constexpr int CellCount = Side * Side;
    static constexpr int GroupSize = 4;
    static constexpr int GroupCount = CellCount / GroupSize;

    // Told of every cell whose state really changes, with its CellIndex and
    // its new state.
    using Listener = std::function<void(int cellIndex, bool lit)>;

    void SetListener(Listener listener);

    static int CellIndex(int r, int c);
    static bool InWindow(int r, int c, int width, int height);

    // An address outside the grid reads as dark and is never written.
    bool Cell(int index) const;
    bool Cell(int r, int c) const;
    void SetCell(int index, bool lit);
    void SetCell(int r, int c, bool lit);

    void ToggleCell(int index);
    void ClearGrid();

    // One "1" or "0" per column 1 … width of row r. A width above 12 reads
    // as 12, since there are no cells beyond; 0 or less, and a row outside
    // the grid, give the empty text.
    std::string RowBits(int r, int width) const;
    // The four cells of group g as "1" / "0"; empty for a group outside 1 … 36.
    std::string GroupBits(int g) const;
    // Cell k is lit exactly when character k of bits is "1"; a missing
    // character darkens its cell, characters past the 144th are ignored.
    void SetAllFromBits(std::string_view bits);

private:
    static bool IsCell(int index);

    std::array<bool, CellCount> m_cells{};
    Listener m_listener;
};

} // namespace glyph
