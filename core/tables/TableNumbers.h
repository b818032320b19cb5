#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace glyph {

// Numbers out of a font table written for a compiler or an assembler.

// One number of a table.
struct TableNumber {
    std::uint32_t value = 0;
    // The line it stands on, from 0.
    int line = 0;
};

// The numbers a C or assembler table holds, in order: 0x7E, 7Eh, $7E, H'7E',
// 0b01111110, B'01111110', D'126', .126 and plain decimal. Comments (//,
// /* */, ;), preprocessor lines, strings and character literals, array
// sizes in brackets, and every name (declarations, labels, mnemonics, the
// 5 and 7 of font5x7) are passed over.
std::vector<TableNumber> TableNumbers(std::string_view text);

} // namespace glyph
