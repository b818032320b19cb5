#include "tables/LayoutGuess.h"

#include "tables/TableCharacters.h"

#include <algorithm>

namespace glyph {
namespace {

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return r >= 1 && c >= 1 && r <= GridSide && c <= GridSide
        && cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

// Dots of a glyph join into strokes: the share of lit dots with a lit dot
// beside, above or below, less twice the share that stand alone. A table
// read mirrored joins its dots as well, so a little weight goes to where
// Latin letters carry their ink: the stems of B, E, F, L, P, R on the left.
double Plausibility(const std::vector<DotGrid::CellSet>& characters, GridWindow window)
{
    int lit = 0;
    int joined = 0;
    int alone = 0;
    int left = 0;
    int right = 0;
    for (const DotGrid::CellSet& cells : characters) {
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c) {
                if (!Lit(cells, r, c))
                    continue;
                ++lit;
                const bool side
                    = Lit(cells, r - 1, c) || Lit(cells, r + 1, c) || Lit(cells, r, c - 1) || Lit(cells, r, c + 1);
                const bool corner = Lit(cells, r - 1, c - 1) || Lit(cells, r - 1, c + 1) || Lit(cells, r + 1, c - 1)
                    || Lit(cells, r + 1, c + 1);
                joined += side ? 1 : 0;
                alone += side || corner ? 0 : 1;
                left += 2 * c < window.Columns() + 1 ? 1 : 0;
                right += 2 * c > window.Columns() + 1 ? 1 : 0;
            }
        }
    }
    if (lit == 0)
        return -1.0;
    const double leaning = left + right == 0 ? 0.0 : static_cast<double>(left - right) / (left + right);
    return (joined - 2.0 * alone) / lit + 0.2 * leaning;
}

} // namespace

bool BitsBeyondWindow(const std::vector<TableNumber>& numbers, GridWindow window, const ExportLayout& layout)
{
    // Each item's bits that a dot fills, as the layout writes a character
    // whose every dot is lit.
    DotGrid::CellSet all;
    all.set();
    const std::vector<ExportItem> used = LayoutItems(all, window, layout);
    if (used.empty())
        return false;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        if ((numbers[k].value & ~std::uint32_t{used[k % used.size()].value}) != 0)
            return true;
    }
    return false;
}

std::vector<TableGuess> GuessTableLayouts(const std::vector<TableNumber>& numbers, const GridWindow* window, int count)
{
    std::vector<TableGuess> guesses;
    std::vector<GridWindow> windows;
    if (window != nullptr) {
        windows.push_back(*window);
    } else {
        for (int width = GridWindow::MinimumSide; width <= GridSide; ++width) {
            for (int height = GridWindow::MinimumSide; height <= GridSide; ++height)
                windows.emplace_back(width, height);
        }
    }
    using Order = ExportLayout::Order;
    using Wide = ExportLayout::WideRows;
    for (const GridWindow size : windows) {
        for (const Order order : {Order::Rows, Order::ColumnPages}) {
            for (const bool lsb : {false, true}) {
                std::vector<Wide> wides{Wide::HighByteFirst};
                if (order == Order::Rows && size.Columns() > 8)
                    wides = {Wide::HighByteFirst, Wide::LowByteFirst, Wide::Word};
                for (const Wide wide : wides) {
                    const ExportLayout layout{.order = order, .lsbFirst = lsb, .wideRows = wide, .radix = 16};
                    const TableRead read = ReadTable(numbers, size, layout);
                    if (read.characters.empty())
                        continue;
                    double score = Plausibility(read.characters, size);
                    score -= read.leftOver > 0 ? 2.0 : 0.0;
                    score -= BitsBeyondWindow(numbers, size, layout) ? 1.0 : 0.0;
                    score -= read.problems.empty() ? 0.0 : 1.0;
                    guesses.push_back({layout, size, score});
                }
            }
        }
    }
    // Equal scores keep the order tried: rows before columns, the first
    // dot in the top bit before bit 0, as the editor writes them.
    std::stable_sort(
        guesses.begin(), guesses.end(), [](const TableGuess& a, const TableGuess& b) { return a.score > b.score; });
    if (static_cast<int>(guesses.size()) > count)
        guesses.resize(static_cast<std::size_t>(count));
    return guesses;
}

} // namespace glyph
