#include "tables/LayoutGuess.h"

#include "tables/TableCharacters.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace glyph {
namespace {

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return r >= 1 && c >= 1 && r <= GridSide && c <= GridSide
        && cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

// Dots of a glyph join into strokes: the share of lit dots with a lit dot
// beside, above or below, less twice the share that stand alone. A table
// read mirrored or upside down joins its dots as well, so how letters sit
// tells them apart where the rest scores alike: stems on the
// left (B, E, F, L, P, R), ink resting on a common bottom row more than
// hanging from a common top one (caps and small letters stand on one
// baseline), and blank rows and columns at the bottom and right rather
// than at the top and left (the room for descenders, the gap to the next
// letter). Rows blank in every character below the ink are rows the
// window need not have.
struct Plausible {
    double score = -1.0;
    double sitting = 0;
};

Plausible Plausibility(const std::vector<DotGrid::CellSet>& characters, GridWindow window)
{
    int lit = 0;
    int joined = 0;
    int alone = 0;
    int left = 0;
    int right = 0;
    int inked = 0;
    double bottomOverTop = 0;
    double rightOverLeft = 0;
    std::vector<int> bottoms(static_cast<std::size_t>(window.Rows()) + 1);
    std::vector<int> tops(static_cast<std::size_t>(window.Rows()) + 1);
    std::vector<bool> rowUsed(static_cast<std::size_t>(window.Rows()) + 1);
    for (const DotGrid::CellSet& cells : characters) {
        int top = window.Rows() + 1;
        int bottom = 0;
        int first = window.Columns() + 1;
        int last = 0;
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c) {
                if (!Lit(cells, r, c))
                    continue;
                ++lit;
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                first = std::min(first, c);
                last = std::max(last, c);
                rowUsed[static_cast<std::size_t>(r)] = true;
                const bool side
                    = Lit(cells, r - 1, c) || Lit(cells, r + 1, c) || Lit(cells, r, c - 1) || Lit(cells, r, c + 1);
                const bool corner = Lit(cells, r - 1, c - 1) || Lit(cells, r - 1, c + 1) || Lit(cells, r + 1, c - 1)
                    || Lit(cells, r + 1, c + 1);
                joined += side ? 1 : 0;
                alone += side || corner ? 0 : 1;
            }
        }
        if (bottom == 0)
            continue;
        // Which side of its own ink a glyph's dots lean to.
        for (int r = top; r <= bottom; ++r) {
            for (int c = first; c <= last; ++c) {
                if (Lit(cells, r, c)) {
                    left += 2 * c < first + last ? 1 : 0;
                    right += 2 * c > first + last ? 1 : 0;
                }
            }
        }
        ++inked;
        ++bottoms[static_cast<std::size_t>(bottom)];
        ++tops[static_cast<std::size_t>(top)];
        const auto sign = [](int value) { return value > 0 ? 1 : value < 0 ? -1 : 0; };
        bottomOverTop += sign((window.Rows() - bottom) - (top - 1));
        rightOverLeft += sign((window.Columns() - last) - (first - 1));
    }
    if (lit == 0)
        return {};
    const double leaning = left + right == 0 ? 0.0 : static_cast<double>(left - right) / (left + right);
    const double resting = static_cast<double>(*std::max_element(bottoms.begin(), bottoms.end())
                               - *std::max_element(tops.begin(), tops.end()))
        / inked;
    // Rows below all the ink: a taller window than the table's.
    const auto lastUsed = std::find(rowUsed.rbegin(), rowUsed.rend() - 1, true);
    const auto emptyBelow = static_cast<int>(lastUsed - rowUsed.rbegin());
    return {(joined - 2.0 * alone) / lit + 0.2 * leaning - 0.1 * emptyBelow,
        resting + (bottomOverTop + rightOverLeft) / inked};
}

} // namespace

bool BitsBeyondWindow(std::span<const TableNumber> numbers, GridWindow window, const ExportLayout& layout)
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

std::vector<TableGuess> GuessTableLayouts(
    std::span<const TableNumber> numbers, const GridWindow* window, int count, std::optional<GridWindow> preferred)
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
    const bool words
        = std::any_of(numbers.begin(), numbers.end(), [](const TableNumber& number) { return number.value > 0xFF; });
    for (const GridWindow size : windows) {
        for (const Order order : {Order::Rows, Order::ColumnPages}) {
            for (const bool lsb : {false, true}) {
                // Rows wider than a byte are two bytes, or a word where a
                // number is wider than a byte.
                std::vector<Wide> wides{Wide::HighByteFirst};
                if (order == Order::Rows && size.Columns() > 8)
                    wides = words ? std::vector<Wide>{Wide::Word}
                                  : std::vector<Wide>{Wide::HighByteFirst, Wide::LowByteFirst};
                for (const Wide wide : wides) {
                    const ExportLayout layout{.order = order, .lsbFirst = lsb, .wideRows = wide, .radix = 16};
                    const TableRead read = ReadTable(numbers, size, layout);
                    if (read.characters.empty())
                        continue;
                    const Plausible plausible = Plausibility(read.characters, size);
                    double score = plausible.score;
                    score -= read.leftOver > 0 ? 2.0 : 0.0;
                    score -= BitsBeyondWindow(numbers, size, layout) ? 1.0 : 0.0;
                    score -= read.problems.empty() ? 0.0 : 1.0;
                    guesses.push_back({layout, size, score, plausible.sitting});
                }
            }
        }
    }
    // Equal scores go to how the letters sit, then to the preferred size,
    // then keep the order tried: rows
    // before columns, the first dot in the top bit before bit 0, as the
    // editor writes them.
    std::stable_sort(guesses.begin(), guesses.end(), [&preferred](const TableGuess& a, const TableGuess& b) {
        // Twins score alike to the last bit but for rounding.
        if (std::abs(a.score - b.score) > 1e-9)
            return a.score > b.score;
        if (a.sitting != b.sitting)
            return a.sitting > b.sitting;
        return preferred && a.window == *preferred && b.window != *preferred;
    });
    if (static_cast<int>(guesses.size()) > count)
        guesses.resize(static_cast<std::size_t>(count));
    return guesses;
}

} // namespace glyph
