#pragma once

#include "formats/FontExport.h"

#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// What the formats write alike.

inline constexpr int ByteBits = 8;

bool LitAt(const DotGrid::CellSet& cells, int r, int c);
void LightAt(DotGrid::CellSet& cells, int r, int c);

// The header and the record line of the character written with sign, so
// that the export pasted back into the output box walks with that sign.
// They start their lines, where the output box reads a header.
void PutComments(std::string& text, const ExportCharacter& character, std::string_view sign);

// How a number is written: PIC's B'…', D'…' or C's 0b…, plain decimal;
// both write hexadecimal as 0x….
enum class ItemSyntax { Pic, C };
std::string ItemText(ExportItem item, int radix, ItemSyntax syntax);

// The layout in words, for the comment above a table.
std::string LayoutSaid(const ExportLayout& layout);

// The baseline asked for, or the bottom of the tallest character.
int Baseline(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

// The characters by code up to last, each code once, as fonts keyed by
// code need them.
std::vector<const ExportCharacter*> ByCode(const std::vector<ExportCharacter>& characters, char32_t last);

} // namespace glyph
