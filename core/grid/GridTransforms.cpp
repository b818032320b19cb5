#include "grid/GridTransforms.h"

#include <array>
#include <functional>

namespace glyph {
namespace {

std::size_t At(int r, int c)
{
    return static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1);
}

// Every cell of the window takes the state that source gives for it, read
// from the cells as they were; source answers for a row and a column of the
// window, and may answer with an address outside it, which reads as dark.
DotGrid::CellSet Remap(
    const DotGrid::CellSet& cells, GridWindow window, const std::function<std::pair<int, int>(int, int)>& source)
{
    DotGrid::CellSet result = cells;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            const auto [fromRow, fromColumn] = source(r, c);
            // Contains is asked first because At has no check of its own: (0, 1) would give -12,
            // which turns into a huge index.
            result[At(r, c)] = window.Contains(fromRow, fromColumn) && cells[At(fromRow, fromColumn)];
        }
    }
    return result;
}

// Where a dot moved one step in direction came from.
std::pair<int, int> StepBack(int r, int c, Direction direction)
{
    switch (direction) {
    case Direction::Left:
        // Each cell takes its right neighbour's state, so the dots appear to move left.
        return {r, c + 1};
    case Direction::Right:
        return {r, c - 1};
    case Direction::Up:
        return {r + 1, c};
    case Direction::Down:
        return {r - 1, c};
    }
    return {r, c};
}

// Brings a position one step outside 1 … size back in on the other side: with size 5, 0 becomes 5
// and 6 becomes 1. A size of 0 would divide by zero, but Remap never asks for a source in an empty
// window.
int Wrap(int value, int size)
{
    return (value - 1 + size) % size + 1;
}

} // namespace

DotGrid::CellSet ShiftCells(const DotGrid::CellSet& cells, GridWindow window, Direction direction)
{
    return Remap(cells, window, [direction](int r, int c) { return StepBack(r, c, direction); });
}

DotGrid::CellSet RollCells(const DotGrid::CellSet& cells, GridWindow window, Direction direction)
{
    return Remap(cells, window, [direction, window](int r, int c) {
        const auto [fromRow, fromColumn] = StepBack(r, c, direction);
        return std::pair{Wrap(fromRow, window.Rows()), Wrap(fromColumn, window.Columns())};
    });
}

DotGrid::CellSet MirrorLeftRight(const DotGrid::CellSet& cells, GridWindow window)
{
    // With 5 columns, column 1 reads column 5, column 2 reads column 4 and column 3 stays.
    return Remap(cells, window, [window](int r, int c) { return std::pair{r, window.Columns() + 1 - c}; });
}

DotGrid::CellSet MirrorTopBottom(const DotGrid::CellSet& cells, GridWindow window)
{
    return Remap(cells, window, [window](int r, int c) { return std::pair{window.Rows() + 1 - r, c}; });
}

DotGrid::CellSet InvertCells(const DotGrid::CellSet& cells, GridWindow window)
{
    DotGrid::CellSet result = cells;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c)
            result.flip(At(r, c));
    }
    return result;
}

DotGrid::CellSet RotateClockwise(const DotGrid::CellSet& cells, GridWindow window)
{
    // The sides are compared after being limited to the grid, so a window typed as 12 by 20 still
    // turns.
    if (!window.IsSquare())
        return cells;
    // The left column, read upwards, becomes the top row.
    return Remap(cells, window, [window](int r, int c) { return std::pair{window.Rows() + 1 - c, r}; });
}

DotGrid::CellSet RotateAnticlockwise(const DotGrid::CellSet& cells, GridWindow window)
{
    if (!window.IsSquare())
        return cells;
    // The right column, read downwards, becomes the top row: with side 5, (1, 1) reads (1, 5) and
    // (1, 5) reads (5, 5).
    return Remap(cells, window, [window](int r, int c) { return std::pair{c, window.Columns() + 1 - r}; });
}

DotGrid::CellSet ClearInside(const DotGrid::CellSet& cells, GridWindow window)
{
    // ClearOutside leaves just the window's lit cells, and the exclusive or takes exactly those
    // out of cells.
    return cells ^ ClearOutside(cells, window);
}

DotGrid::CellSet MoveCells(const DotGrid::CellSet& cells, int columns, int rows)
{
    // The window is the full grid here, so dots cross the edge of the visible one freely. With
    // columns at 2, cell (1, 3) reads (1, 1).
    return Remap(cells, {GridSide, GridSide}, [columns, rows](int r, int c) {
        return std::pair{r - rows, c - columns};
    });
}

const DotGrid::CellSet& WindowCells(GridWindow window)
{
    // From a table made once: every block read asks whether a lit dot lies
    // outside its size, and every character exported is cut to its window.
    static const auto masks = [] {
        std::array<std::array<DotGrid::CellSet, GridSide + 1>, GridSide + 1> made{};
        for (int columns = 0; columns <= GridSide; ++columns) {
            for (int rows = 0; rows <= GridSide; ++rows) {
                for (int r = 1; r <= rows; ++r) {
                    for (int c = 1; c <= columns; ++c)
                        made[static_cast<std::size_t>(columns)][static_cast<std::size_t>(rows)].set(
                            static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
                }
            }
        }
        return made;
    }();
    return masks[static_cast<std::size_t>(window.Columns())][static_cast<std::size_t>(window.Rows())];
}

DotGrid::CellSet ClearOutside(const DotGrid::CellSet& cells, GridWindow window)
{
    return cells & WindowCells(window);
}

} // namespace glyph
