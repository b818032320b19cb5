#pragma once

#include "grid/DotGrid.h"
#include "support/Subscription.h"
#include "text/OutputLines.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glyph {

// A block whose record was loaded into the grid: where its record line
// stands now, and what that line held and gave the grid.
struct LoadedRecord {
    // Follows every edit of the output; -1 once the line is gone.
    int line = -1;
    std::string record;
    DotGrid::CellSet cells;
};

// The blocks loaded from the output, each followed through every change of
// its lines. A line number kept across edits would name whatever block
// slid into its place, so each change moves the lines after it, and one
// that takes in a record line looks for that line among what came in.
class LoadedBlocks {
public:
    explicit LoadedBlocks(const OutputLines& output);
    LoadedBlocks(const LoadedBlocks&) = delete;
    LoadedBlocks& operator=(const LoadedBlocks&) = delete;
    ~LoadedBlocks() = default;

    // The record line at line, loaded with cells. Shared, so that whatever
    // remembers a load (the grid's history) sees it follow the edits too.
    std::shared_ptr<LoadedRecord> Track(int line, const DotGrid::CellSet& cells);
    // The block's record line, while that line still holds the record that
    // was loaded; nothing once it was deleted or changed.
    std::optional<int> Line(const LoadedRecord& block) const;
    // The block was written again from cells: its line holds its record now.
    void Rewritten(LoadedRecord& block, const DotGrid::CellSet& cells) const;

private:
    void Follow(const LinesChange& change);
    int FindAmong(const LoadedRecord& block, int first, int end, int near) const;

    const OutputLines& m_output;
    std::vector<std::weak_ptr<LoadedRecord>> m_blocks;
    Subscription m_changes;
};

} // namespace glyph
