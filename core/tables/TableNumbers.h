#pragma once

#include "tables/NumberList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// Numbers out of a font table written for a compiler or an assembler.

// A number as the text writes it, on its line (from 0), and what it
// stands after there: the line's instruction (movlw), or nothing.
struct WrittenNumber {
    int line = 0;
    std::string written;
    std::string after;
};

// A table of a text: an array's initializer (its name), or the data lines
// under an assembler label (the label), or, where the text has neither,
// every number it holds (no name).
struct FoundTable {
    std::string name;
    int line = 0;
    NumberList numbers;
};

// A number of a table (its index among the scan's tables; NoTable for one
// of a table left with no number) as written: one past a byte, or one no
// item holds.
struct WideNumber {
    static constexpr std::size_t NoTable = static_cast<std::size_t>(-1);
    std::size_t table = 0;
    WrittenNumber number;
    std::uint32_t value = 0;
};

struct TableScan {
    // In the text's order.
    std::vector<FoundTable> tables;
    // The numbers outside every table, where the text has tables: the first
    // of them, and how many.
    std::optional<WrittenNumber> firstPassedOver;
    std::size_t passedOver = 0;
    // The branches of #if and #else its own #defines leave out, each by
    // the line of its #if, #elif or #else.
    std::vector<int> branchesLeftOut;
    // Numbers no item holds: negative, or past 32 bits.
    std::vector<WideNumber> refused;
    // The tables' numbers past a byte, in order.
    std::vector<WideNumber> wide;
    // A C source: its lines' first words are no instructions.
    bool c = false;
};

// The tables a C or assembler text holds. Numbers are data in an array's
// initializer ({ … }, 2-D arrays and PROGMEM ones too) and in the operands
// of data directives (RETLW, DT, DB, .db, .byte, DW, .dw, .word, DATA);
// never in other instructions' operands (movlw, LDI), in calls, #define
// values, array sizes, names (font5x7), strings or comments. Where a text
// has no such data, every number is read. The forms: 0x7E, 7Eh, $7E,
// H'7E', 0b01111110, B'01111110', Arduino's B01111110, D'126', .126, 'A'
// and plain decimal.
TableScan ScanTable(std::string_view text);
// The same, a large text cut into as many pieces (at most), each read on
// a thread of its own; fewer than two read it whole.
TableScan ScanTable(std::string_view text, std::size_t pieces);

// The table called name, or the largest (the first of the largest) where
// name is empty; nothing where there is none of that name.
const FoundTable* ChosenTable(const TableScan& scan, std::string_view name = {});

// The numbers of the text's largest table.
std::vector<TableNumber> TableNumbers(std::string_view text);

} // namespace glyph
