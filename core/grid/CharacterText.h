#pragma once

#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"

#include <string>
#include <string_view>

namespace glyph {

// A character as text, to copy from the grid and paste into it.

// The window's rows, "#" for a lit dot and "." for a dark one, one row a
// line, and then the record line the settings would write, so that the
// text pastes back into all 144 cells. Lines end in CR LF.
std::string CopiedCharacter(const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings);

struct PastedCharacter {
    enum class Kind {
        None, // none of the forms below: nothing changes
        Record, // a line holding the record marker: all 144 cells
        Picture, // rows of "#" and ".", "1" and "0", or "X" and "."
        DataLines, // lines written with the data line texts
    };
    Kind kind = Kind::None;
    DotGrid::CellSet cells;
    // Of a record: the marker and the code as pasted, by which the block it
    // was copied from is found in the output.
    std::string record;
    // Pasted over: how many of its dots fell on dots lit already, which an
    // accent merging into its letter shows.
    int fellOnLit = 0;
};

// What pasting text into the grid makes of cells. A record is loaded as the
// walk loads it; a picture or data lines go to the top left of the window
// and change only its cells: the window's cells they do not reach go dark,
// and what lies outside the window is not taken.
PastedCharacter ReadPastedCharacter(
    std::string_view text, const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings);

// The same text pasted over cells: its dots are added to the lit ones and
// none is darkened, so that an accent copied once goes onto every letter.
PastedCharacter OverlaidCharacter(
    std::string_view text, const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings);

} // namespace glyph
