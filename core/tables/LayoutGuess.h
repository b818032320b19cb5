#pragma once

#include "formats/ExportLayout.h"
#include "grid/GridWindow.h"
#include "tables/TableNumbers.h"

#include <optional>
#include <span>
#include <vector>

namespace glyph {

// A layout and size a table may have been written in, and how plausible
// its characters look: higher is likelier.
struct TableGuess {
    ExportLayout layout;
    GridWindow window;
    double score = 0;
    // How the letters sit, which tells a reading from its upside-down and
    // mirrored twins when their scores are equal.
    double sitting = 0;
};

// The likeliest layouts, best first, at most count. With a window given
// only its size is tried; otherwise every size from 3 × 3 to 12 × 12, the
// preferred one first of those that score alike. A guess is only ever a
// proposal, to be shown before it is applied.
std::vector<TableGuess> GuessTableLayouts(std::span<const TableNumber> numbers, const GridWindow* window = nullptr,
    int count = 3, std::optional<GridWindow> preferred = std::nullopt);

// The numbers hold bits that no dot of the window fills in the layout, as
// a wrong size or layout gives them: above a row's width, below a page's
// last row, above the dots of a wide row's high byte.
bool BitsBeyondWindow(std::span<const TableNumber> numbers, GridWindow window, const ExportLayout& layout);

} // namespace glyph
