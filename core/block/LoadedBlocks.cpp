#include "block/LoadedBlocks.h"

#include <algorithm>
#include <cstdlib>

namespace glyph {
namespace {

constexpr int LineByLineUpTo = 64;

} // namespace

LoadedBlocks::LoadedBlocks(const OutputLines& output)
    : m_output(output)
    , m_changes(output.SubscribeChanges([this](const LinesChange& change) { Follow(change); }))
{
}

std::shared_ptr<LoadedRecord> LoadedBlocks::Track(int line, const DotGrid::CellSet& cells)
{
    // Loads forgotten by everyone are dropped here rather than on every
    // change, which may come far more often.
    std::erase_if(m_blocks, [](const std::weak_ptr<LoadedRecord>& block) { return block.expired(); });
    auto block = std::make_shared<LoadedRecord>(LoadedRecord{line, m_output.Line(line), cells});
    m_blocks.push_back(block);
    return block;
}

std::optional<int> LoadedBlocks::Line(const LoadedRecord& block) const
{
    if (block.line < 0 || block.line >= m_output.Count() || m_output.Line(block.line) != block.record)
        return std::nullopt;
    return block.line;
}

void LoadedBlocks::Rewritten(LoadedRecord& block, const DotGrid::CellSet& cells) const
{
    block.record = m_output.Line(block.line);
    block.cells = cells;
}

int LoadedBlocks::FindAmong(const LoadedRecord& block, int first, int end, int near) const
{
    // Where the same record came in more than once, the one nearest the
    // old place is the likeliest to be the same block. A few lines are read
    // one by one; many are searched in bulk, which stops short of the end
    // of the text only where the record is found again.
    int best = -1;
    const auto consider = [&](int line) {
        if (m_output.Line(line) == block.record && (best < 0 || std::abs(line - near) < std::abs(best - near)))
            best = line;
    };
    if (end - first <= LineByLineUpTo) {
        for (int line = first; line < end; ++line)
            consider(line);
        return best;
    }
    for (int line = m_output.FindAfter(block.record, first - 1); line >= 0 && line < end;
         line = m_output.FindAfter(block.record, line)) {
        consider(line);
        if (line >= near)
            break;
    }
    return best;
}

void LoadedBlocks::Follow(const LinesChange& change)
{
    const int end = change.first + change.removed;
    for (const std::weak_ptr<LoadedRecord>& weak : m_blocks) {
        const auto block = weak.lock();
        if (!block || block->line < change.first)
            continue;
        if (block->line >= end) {
            block->line += change.added - change.removed;
            continue;
        }
        // The change took the record line in, though an output may tell of
        // more lines than it changed: the line is looked for among the ones
        // that came in, at its old distance from the change's start first.
        const int near = block->line;
        const int found = FindAmong(*block, change.first, change.first + change.added, near);
        if (found >= 0)
            block->line = found;
        else if (change.added != change.removed)
            block->line = -1;
        // Otherwise the line was edited where it stands; it holds another
        // record now, and may be typed back.
    }
}

} // namespace glyph
