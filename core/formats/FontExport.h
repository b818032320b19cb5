#pragma once

#include "block/BlockCodec.h"
#include "block/OutputSettings.h"
#include "formats/ExportLayout.h"
#include "text/OutputLines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// The output's font in the form its target needs.

enum class ExportFormat {
    // The blocks as "KÉSZ" writes them, with the texts given.
    Asm,
    // A PIC table fragment: one indented RETLW an item.
    Pic,
    // One flat C array of every character's items.
    C,
    // An Adafruit GFX font: bitmaps, glyphs and the font structure.
    Gfx,
    // A BDF 2.1 font.
    Bdf,
    // HD44780 CGRAM characters, 5 × 8, eight a set.
    Cgram,
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Asm;
    ExportLayout layout;
    // What the tables are called in C.
    std::string name = "font";
    // The texts the blocks are found with, and the blocks of Asm written with.
    OutputSettings settings;
    // The code of a character whose name is no code: its place after this.
    char32_t firstCode = 0x20;
    // The size of a character without data lines.
    GridWindow window{5, 7};
    // Rows from the top to the baseline; 0 for the bottom of the tallest.
    int baseline = 0;
    // C: a table of each character's width too, for proportional fonts.
    bool widths = false;
};

// One character to export, in output order.
struct ExportCharacter {
    FontCharacter block;
    char32_t code = 0;
    // The block's size, or the default one where it has no data lines.
    GridWindow window;
    // Its dots inside the window only.
    DotGrid::CellSet cells;
};

// A name's code: the name itself when it is one character, or a code
// written 0x41 or U+0041.
std::optional<char32_t> CodeOfName(std::string_view name);

// The name a character's block is given: the character itself, or its
// code (U+000A) where it could not stand in a header line.
std::string NameOfCode(char32_t code);

// The characters of the output, found as the editor finds them.
std::vector<ExportCharacter> ExportCharacters(const OutputLines& output, const ExportOptions& options);

// What keeps the export from being right, one line each: rows wider than
// the target takes, data lines that disagree with the record, codes used
// twice, gaps in a run of one-letter names, too many characters for CGRAM.
std::vector<std::string> ExportProblems(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

// The dots the export's numbers stand for, read back as the target reads
// them: beside the character's own, the proof that the layout is right.
DotGrid::CellSet ExportedCells(const ExportCharacter& character, const ExportOptions& options);

// The whole text of the export.
std::string ExportText(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

} // namespace glyph
