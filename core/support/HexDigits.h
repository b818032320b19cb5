#pragma once

#include <string>

namespace glyph {

// The last digits hexadecimal digits of value, in capitals, appended.
// Written by hand, without printf, as an export writes one for every item
// and every code of a font, where snprintf took a tenth of the time
// (convertbench's rows).
void PutHexDigits(std::string& text, unsigned value, int digits);

// Value's hexadecimal digits in capitals, at least digits of them, as
// "%0*X" writes them, appended; and the same as a text of their own.
void PutLeastHexDigits(std::string& text, unsigned value, int digits);
std::string HexDigits(unsigned value, int digits);

} // namespace glyph
