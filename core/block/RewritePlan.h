#pragma once

#include "block/OutputSettings.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <optional>
#include <string>
#include <vector>

namespace glyph {

// What a rewrite does to every block's dots and size: the dots move on the
// grid, and the block takes a new size where one is given.
struct Reshape {
    // To the right and down when positive.
    int columns = 0;
    int rows = 0;
    std::optional<GridWindow> size;
};

// The texts blocks were written with, those to write them with, and what
// else changes in every block.
struct RewriteChange {
    OutputSettings from;
    OutputSettings to;
    Reshape reshape{};
};

// Every block written again from its record with the texts of change.to,
// keeping its name, and its size unless the reshape gives another; the
// blocks are found with the texts of change.from, and the lines of no block
// stay as they are.
struct Rewrite {
    struct Block {
        // Only the lines that change, from the first to the last of them.
        BlockEdit edit;
        // Its data lines disagree with its record, most likely edited by
        // hand: the rewrite would put the record's dots in their place.
        bool handEdited = false;
    };
    // The blocks whose lines change, in order.
    std::vector<Block> blocks;
    // A block that lost lit dots over the grid's edge when they moved.
    struct Loss {
        int recordLine = 0;
        std::string name;
        int dots = 0;
    };
    std::vector<Loss> pushedOut;

    int HandEdited() const;
    // The edits to make, with or without those of the hand-edited blocks.
    std::vector<BlockEdit> Edits(bool handEditedToo) const;
};

// Nothing when progress stops it.
std::optional<Rewrite> PlanRewrite(
    const OutputLines& output, const RewriteChange& change, const Progress& progress = {});

// Every line of the output after the rewrite, hand-edited blocks included.
std::vector<std::string> RewriteBlocks(const OutputLines& output, const RewriteChange& change);

} // namespace glyph
