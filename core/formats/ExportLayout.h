#pragma once

#include "grid/DotGrid.h"
#include "grid/GridWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glyph {

// How a character's dots become numbers, as data: every export format
// picks one, and reading a table back takes the same.
struct ExportLayout {
    enum class Order {
        // One row a number, top row first; the leftmost dot is the most
        // significant of the row's bits, as in the block's data lines.
        Rows,
        // Pages of 8 rows, page after page; each page one number a column,
        // from the left, the page's top dot its most significant bit.
        ColumnPages,
    };
    // Rows wider than 8 bits, in a table of 8-bit items.
    enum class WideRows {
        HighByteFirst,
        LowByteFirst,
        // One item of 16 bits.
        Word,
    };

    Order order = Order::Rows;
    // The first dot (the top of a page, the leftmost of a row) in bit 0.
    bool lsbFirst = false;
    WideRows wideRows = WideRows::HighByteFirst;
    // 2, 10 or 16.
    int radix = 2;
};

// One number of a table and how many of its bits the dots fill.
struct ExportItem {
    std::uint16_t value = 0;
    int bits = 8;

    friend bool operator==(const ExportItem&, const ExportItem&) = default;
};

// The first width dots of a row (the first in bit 0, as DotGrid::Rows
// holds them) as a number, the first in the top bit.
std::uint16_t FirstDotHighest(unsigned dots, int width);

// The items of the window's dots in the layout, in table order.
std::vector<ExportItem> LayoutItems(const DotGrid::CellSet& cells, GridWindow window, const ExportLayout& layout);
// The same in items, emptied first: a writer of every character of a font
// keeps one list, where a list of its own for each was a tenth of its time
// (convertbench's --format c).
void PutLayoutItems(
    std::vector<ExportItem>& items, const DotGrid::CellSet& cells, GridWindow window, const ExportLayout& layout);

// The window's cells that items in the layout stand for: the reading of
// what LayoutItems writes. Items missing at the end are dark; bits beyond
// the window are not read.
DotGrid::CellSet LayoutCells(const std::vector<ExportItem>& items, GridWindow window, const ExportLayout& layout);

// How many items a character of the window's size has in the layout, and
// whether any of them holds more than a byte's bits.
int ItemsPerCharacter(GridWindow window, const ExportLayout& layout);
bool HasWideItems(GridWindow window, const ExportLayout& layout);

// The item's digits in radix: binary with as many digits as its bits,
// hexadecimal with two a byte, decimal as it is.
std::string ItemDigits(ExportItem item, int radix);
// The same, appended to text: the formats write one for every item of a
// font (convertbench's rows).
void PutItemDigits(std::string& text, ExportItem item, int radix);

} // namespace glyph
