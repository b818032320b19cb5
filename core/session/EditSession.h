#pragma once

#include "block/LoadedBlocks.h"
#include "block/OutputSettings.h"
#include "block/RecordWalk.h"
#include "block/RewritePlan.h"
#include "grid/CharacterText.h"
#include "grid/DotGrid.h"
#include "grid/GridHistory.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace glyph {

// What the editor decides between the grid and the output: which block
// was loaded and where its lines stand after every edit, whether the grid
// holds a change not yet written, what writing it back may touch, and how
// the loaded character follows a rewrite of the whole font. The window
// reads its controls and calls these; the rules are here.
class EditSession {
public:
    explicit EditSession(OutputLines& output);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;
    ~EditSession() = default;

    DotGrid& Grid() { return m_grid; }
    const DotGrid& Grid() const { return m_grid; }
    GridHistory& History() { return m_history; }
    const RecordWalk& Walk() const { return m_walk; }

    // The record line of the block loaded last, while it holds the record
    // that was loaded.
    std::optional<int> LoadedRecordLine() const;
    // The first and last line of that block, read with settings.
    std::optional<std::pair<int, int>> LoadedBlockLines(const OutputSettings& settings) const;
    // The grid has lit dots and differs both from the block it was loaded
    // from and from what "KÉSZ" wrote last.
    bool HasUnwrittenChange() const;

    // "KÉSZ": the grid appended as a block.
    void AppendBlock(GridWindow window, const OutputSettings& settings);

    // "ELÔZÔ", "KÖVETKEZÔ" and a character chosen by its record line: each
    // load is one step of the grid's history, which remembers the block.
    WalkResult LoadPrevious(const OutputSettings& settings);
    WalkResult LoadNext(const OutputSettings& settings);
    WalkResult LoadAt(int recordLine, const OutputSettings& settings);
    // A record line, followed through the edits until it is loaded: writing
    // a change first may move the chosen block's lines.
    std::shared_ptr<LoadedRecord> Follow(int recordLine);

    // Why the grid was not written back into its block.
    enum class WriteRefusal {
        // Nothing has been loaded.
        NothingLoaded,
        // The block was deleted, or its record line holds another record.
        BlockGone,
    };
    // Ctrl+Return: the loaded block's record and data lines written again
    // from the grid, its header kept; nothing else is touched.
    std::optional<WriteRefusal> WriteLoadedBlock(GridWindow window, const OutputSettings& settings);

    // A pasted character: a record copied from a block of the output loads
    // that block, so that writing back goes where it came from.
    void Paste(const PastedCharacter& pasted);

    // A rewrite's edits made as one change. The loaded block is followed to
    // its new place, and the grid moves with it when it showed the block
    // as it stood; a change not yet written stays as it was drawn.
    void Rewrite(const std::vector<BlockEdit>& edits, const OutputSettings& rewritten, const Reshape& reshape);

private:
    // Runs step, one of the walk's, as one step of the grid's history that
    // also remembers the block it loaded.
    WalkResult Load(const std::function<WalkResult()>& step);

    OutputLines& m_output;
    DotGrid m_grid;
    GridHistory m_history{m_grid};
    RecordWalk m_walk;
    LoadedBlocks m_loadedBlocks;
    // What the last "KÉSZ" wrote.
    DotGrid::CellSet m_lastWritten;
};

} // namespace glyph
