/*
 * Plans how the blocks of an output change when their texts, size or place on the grid change,
 * without touching the output itself. PlanRewrite reads each block with the old texts, writes it
 * with the new ones and keeps only the lines that differ; Edits then picks which changes to make,
 * and RewriteBlocks gives the resulting lines. The edits' line numbers are those of the output
 * before any edit.
 */
#include "block/RewritePlan.h"

#include "block/BlockEdits.h"
#include "block/FontIndex.h"
#include "grid/GridTransforms.h"

#include <algorithm>

namespace glyph {

std::optional<Rewrite> PlanRewrite(const OutputLines& output, const RewriteChange& change, const Progress& progress)
{
    const BlockCodec from(change.from);
    const BlockCodec to(change.to);
    const Reshape& reshape = change.reshape;
    // Asked about now and then, not at every block.
    constexpr int ProgressEvery = 1024;
    Rewrite rewrite;
    int next = 0;
    int sinceProgress = 0;
    const int total = output.Count();
    for (const int record : RecordLinesIn(output, from.Marker(), 0, total - 1)) {
        // The first question comes at the 1,024th record. A stop drops the whole plan, so the
        // caller never gets part of a rewrite.
        if (progress && ++sinceProgress == ProgressEvery) {
            sinceProgress = 0;
            if (!progress(record, total))
                return std::nullopt;
        }
        // The dereference rests on Read giving a character for each line found with the same
        // codec's marker.
        const FontCharacter character = *from.Read(output, record);
        const DotGrid::CellSet cells = MoveCells(character.cells, reshape.columns, reshape.rows);
        // Dots moved over the edge are missing from the new set, so the difference of the counts
        // is the loss: 20 before and 17 after gives 3.
        if (const auto lost = static_cast<int>(character.cells.count() - cells.count()); lost > 0)
            rewrite.pushedOut.push_back({record, character.name, lost});
        const GridWindow size = reshape.size.value_or(GridWindow{character.width, character.height});
        // A header that is the last line of the block before belongs to it.
        const bool header = character.hasHeader && character.FirstLine() >= next;
        const int first = header ? character.FirstLine() : record;
        Rewrite::Block block{{first, character.LastLine() + 1 - first, {}}, character.disagrees};
        if (header)
            block.edit.lines.push_back(to.HeaderLine(character.name));
        block.edit.lines.push_back(to.RecordLine(cells));
        for (std::string& line : to.DataLines(cells, size))
            block.edit.lines.push_back(std::move(line));
        // The first line no block has claimed yet; it keeps the edits from overlapping.
        next = character.LastLine() + 1;

        // Lines written as they stand are left alone, so that the edit and
        // what undoing it keeps hold only what changes. A new height makes
        // the block longer or shorter at its end.
        std::vector<std::string>& lines = block.edit.lines;
        const int written = static_cast<int>(lines.size());
        const int stood = block.edit.removed;
        const auto line = [&lines](int at) -> const std::string& { return lines[static_cast<std::size_t>(at)]; };
        const int shorter = std::min(written, stood);
        int same = 0;
        while (same < shorter && output.Line(first + same) == line(same))
            ++same;
        // Only lines not matched from the start are compared, so none is counted twice: with 9
        // standing, 11 written and 2 the same at the start, at most 7 are left.
        int sameAtEnd = 0;
        while (
            sameAtEnd < shorter - same && output.Line(first + stood - 1 - sameAtEnd) == line(written - 1 - sameAtEnd))
            ++sameAtEnd;
        if (same == written && same == stood)
            continue;
        lines.erase(lines.end() - sameAtEnd, lines.end());
        lines.erase(lines.begin(), lines.begin() + same);
        block.edit.first += same;
        block.edit.removed -= same + sameAtEnd;
        rewrite.blocks.push_back(std::move(block));
    }
    return rewrite;
}

int Rewrite::HandEdited() const
{
    return static_cast<int>(
        std::count_if(blocks.begin(), blocks.end(), [](const Block& block) { return block.handEdited; }));
}

std::vector<BlockEdit> Rewrite::Edits(bool handEditedToo) const
{
    std::vector<BlockEdit> edits;
    edits.reserve(blocks.size());
    for (const Block& block : blocks) {
        // Leaving out a hand-edited block keeps its lines as they stand.
        if (handEditedToo || !block.handEdited)
            edits.push_back(block.edit);
    }
    return edits;
}

std::vector<std::string> RewriteBlocks(const OutputLines& output, const RewriteChange& change)
{
    // No progress is passed, so the plan cannot be stopped and there is always one to dereference.
    return WithEdits(output.Lines(), PlanRewrite(output, change)->Edits(true));
}

} // namespace glyph
