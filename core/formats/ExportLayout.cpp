#include "formats/ExportLayout.h"

#include "support/HexDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace glyph {
namespace {

constexpr int PageRows = 8;
constexpr int ByteBits = 8;

// count dots, first to last, as a number: the first in the top bit, or in
// bit 0 with lsbFirst. Built without a container, for it runs for every
// item of every character (corebench's ExportTenThousand rows).
template <typename LitAt> std::uint16_t Packed(int count, bool lsbFirst, LitAt litAt)
{
    unsigned value = 0;
    for (int k = 0; k < count; ++k) {
        if (litAt(k))
            value |= 1U << (lsbFirst ? k : count - 1 - k);
    }
    return static_cast<std::uint16_t>(value);
}

int Pages(GridWindow window)
{
    // Rounded up, so that a part page still counts: 8 rows make one page, 9 make two.
    return (window.Rows() + PageRows - 1) / PageRows;
}

} // namespace

std::uint16_t FirstDotHighest(unsigned dots, int width)
{
    // The row's bits turned end for end, from a table made once
    // (convertbench's rows).
    static constexpr auto reversed = [] {
        std::array<std::uint16_t, 1U << GridSide> made{};
        for (unsigned value = 0; value < made.size(); ++value) {
            for (int bit = 0; bit < GridSide; ++bit) {
                if ((value >> bit & 1U) != 0)
                    made[value] = static_cast<std::uint16_t>(made[value] | 1U << (GridSide - 1 - bit));
            }
        }
        return made;
    }();
    return static_cast<std::uint16_t>(reversed[dots] >> (GridSide - width));
}

std::vector<ExportItem> LayoutItems(const DotGrid::CellSet& cells, GridWindow window, const ExportLayout& layout)
{
    std::vector<ExportItem> items;
    PutLayoutItems(items, cells, window, layout);
    return items;
}

void PutLayoutItems(
    std::vector<ExportItem>& items, const DotGrid::CellSet& cells, GridWindow window, const ExportLayout& layout)
{
    items.clear();
    const int width = window.Columns();
    const DotGrid::CellRows rows = DotGrid::Rows(cells);
    if (layout.order == ExportLayout::Order::ColumnPages) {
        items.reserve(static_cast<std::size_t>(Pages(window)) * static_cast<std::size_t>(width));
        for (int page = 0; page < Pages(window); ++page) {
            for (int c = 1; c <= width; ++c) {
                items.push_back({Packed(PageRows, layout.lsbFirst,
                                     [&](int k) {
                                         const int r = page * PageRows + 1 + k;
                                         return r <= window.Rows()
                                             && (rows[static_cast<std::size_t>(r - 1)] >> (c - 1) & 1U) != 0;
                                     }),
                    PageRows});
            }
        }
        return;
    }
    items.reserve(static_cast<std::size_t>(window.Rows()) * 2);
    const unsigned inWindow = (1U << width) - 1;
    for (int r = 1; r <= window.Rows(); ++r) {
        const unsigned dots = rows[static_cast<std::size_t>(r - 1)] & inWindow;
        const std::uint16_t row = layout.lsbFirst ? static_cast<std::uint16_t>(dots) : FirstDotHighest(dots, width);
        if (width <= ByteBits || layout.wideRows == ExportLayout::WideRows::Word) {
            items.push_back({row, width});
            continue;
        }
        // The high byte holds the bits above the low eight: the first dots
        // when the first is the top bit, the last ones otherwise.
        const ExportItem high{static_cast<std::uint16_t>(row >> ByteBits), width - ByteBits};
        const ExportItem low{static_cast<std::uint16_t>(row & 0xFF), ByteBits};
        if (layout.wideRows == ExportLayout::WideRows::HighByteFirst)
            items.insert(items.end(), {high, low});
        else
            items.insert(items.end(), {low, high});
    }
}

DotGrid::CellSet LayoutCells(const std::vector<ExportItem>& items, GridWindow window, const ExportLayout& layout)
{
    // Put together a row at a time, where a cell at a time was a twentieth
    // of reading a table (convertbench's "--from table").
    DotGrid::CellRows rows{};
    std::size_t next = 0;
    const auto item = [&]() -> unsigned { return next < items.size() ? items[next++].value : 0U; };
    const int width = window.Columns();
    if (layout.order == ExportLayout::Order::ColumnPages) {
        for (int page = 0; page < Pages(window); ++page) {
            for (int c = 1; c <= width; ++c) {
                const unsigned value = item();
                // Dot k of the column's byte, the first in the top bit
                // unless lsbFirst.
                for (int k = 0; k < PageRows && page * PageRows + k < window.Rows(); ++k) {
                    const unsigned lit = value >> (layout.lsbFirst ? k : PageRows - 1 - k) & 1U;
                    const int r = page * PageRows + k;
                    rows[static_cast<std::size_t>(r)] |= static_cast<std::uint16_t>(lit << (c - 1));
                }
            }
        }
        return DotGrid::FromRows(rows);
    }
    const unsigned inWindow = (1U << width) - 1;
    for (int r = 1; r <= window.Rows(); ++r) {
        unsigned row = item();
        if (width > ByteBits && layout.wideRows != ExportLayout::WideRows::Word) {
            const unsigned second = item();
            row = layout.wideRows == ExportLayout::WideRows::HighByteFirst ? row << ByteBits | second
                                                                           : second << ByteBits | row;
        }
        // The first dot in the top bit of the row's width unless lsbFirst;
        // the set's rows hold it in bit 0.
        rows[static_cast<std::size_t>(r - 1)]
            = layout.lsbFirst ? static_cast<std::uint16_t>(row & inWindow) : FirstDotHighest(row & inWindow, width);
    }
    return DotGrid::FromRows(rows);
}

int ItemsPerCharacter(GridWindow window, const ExportLayout& layout)
{
    // A window of 12 columns and 16 rows has 2 × 12 = 24 items in pages, 32 as split rows and 16
    // as words.
    if (layout.order == ExportLayout::Order::ColumnPages)
        return Pages(window) * window.Columns();
    const bool split = window.Columns() > ByteBits && layout.wideRows != ExportLayout::WideRows::Word;
    return window.Rows() * (split ? 2 : 1);
}

bool HasWideItems(GridWindow window, const ExportLayout& layout)
{
    // A page's column is a byte, and so is each half of a row split in two.
    return layout.order == ExportLayout::Order::Rows && layout.wideRows == ExportLayout::WideRows::Word
        && window.Columns() > ByteBits && window.Rows() > 0;
}

void PutItemDigits(std::string& text, ExportItem item, int radix)
{
    if (radix == 2) {
        for (int bit = item.bits - 1; bit >= 0; --bit)
            text += (item.value >> bit & 1) != 0 ? '1' : '0';
        return;
    }
    if (radix == 16) {
        PutHexDigits(text, item.value, item.bits > ByteBits ? 4 : 2);
        return;
    }
    std::array<char, 8> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), item.value);
    text.append(digits.data(), written.ptr);
}

std::string ItemDigits(ExportItem item, int radix)
{
    std::string digits;
    PutItemDigits(digits, item, radix);
    return digits;
}

} // namespace glyph
