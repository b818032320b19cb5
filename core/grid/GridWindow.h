#pragma once

#include <algorithm>

namespace glyph {

// The grid is a fixed square of this many rows and columns.
inline constexpr int GridSide = 12;

// The block of the grid the user works on: the first width columns of the
// first height rows, anchored at the top-left corner. Width and height are
// what the user typed and may lie anywhere; a value above 12 has no more
// cells behind it than 12, and 0 or less makes the window empty.
class GridWindow {
public:
    // What the width and height fields step between and pull a typed number
    // back into when the user leaves them.
    static constexpr int MinimumSide = 3;
    static constexpr int MaximumSide = GridSide;
    static constexpr int DefaultWidth = 5;
    static constexpr int DefaultHeight = 7;

    constexpr GridWindow() = default;
    // The one place where a width and a height meet as two bare numbers,
    // always in this order; from here on they travel as one window.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    constexpr GridWindow(int width, int height)
        : m_width(width)
        , m_height(height)
    {
    }

    constexpr int Width() const { return m_width; }
    constexpr int Height() const { return m_height; }

    // The columns and rows that have cells behind them.
    constexpr int Columns() const { return CellsBehind(m_width); }
    constexpr int Rows() const { return CellsBehind(m_height); }

    constexpr bool IsEmpty() const { return Columns() == 0 || Rows() == 0; }
    constexpr bool IsSquare() const { return Columns() == Rows(); }
    constexpr bool Contains(int r, int c) const { return r >= 1 && c >= 1 && r <= Rows() && c <= Columns(); }

    friend constexpr bool operator==(const GridWindow&, const GridWindow&) = default;

private:
    static constexpr int CellsBehind(int side) { return std::clamp(side, 0, GridSide); }

    int m_width = DefaultWidth;
    int m_height = DefaultHeight;
};

} // namespace glyph
