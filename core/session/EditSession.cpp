#include "session/EditSession.h"

#include "block/BlockCodec.h"
#include "block/BlockEdits.h"
#include "block/CodeBlock.h"
#include "grid/GridTransforms.h"

namespace glyph {

EditSession::EditSession(OutputLines& output)
    : m_output(output)
    , m_loadedBlocks(output)
{
}

std::optional<int> EditSession::LoadedRecordLine() const
{
    const auto& loaded = m_history.Loaded();
    return loaded ? m_loadedBlocks.Line(*loaded) : std::nullopt;
}

std::optional<std::pair<int, int>> EditSession::LoadedBlockLines(const OutputSettings& settings) const
{
    const auto line = LoadedRecordLine();
    const auto character = line ? BlockCodec(settings).Read(m_output, *line) : std::nullopt;
    if (!character)
        return std::nullopt;
    return std::pair{character->FirstLine(), character->LastLine()};
}

bool EditSession::HasUnwrittenChange() const
{
    // What the output holds as it was loaded, or as "KÉSZ" wrote it, is
    // not lost; nor is a dark grid: "TÖRLÉS" after "KÉSZ" is how the next
    // character is begun.
    const DotGrid::CellSet& cells = m_grid.Cells();
    const auto& loaded = m_history.Loaded();
    return cells.any() && cells != m_lastWritten && !(loaded && cells == loaded->cells);
}

void EditSession::AppendBlock(GridWindow window, const OutputSettings& settings)
{
    WriteCodeBlock(m_grid, window, settings, m_output);
    m_lastWritten = m_grid.Cells();
}

WalkResult EditSession::Load(const std::function<WalkResult()>& step)
{
    m_history.BeginStep();
    const WalkResult result = step();
    if (result.loaded)
        m_history.SetLoaded(m_loadedBlocks.Track(m_walk.CurrentRecordLine(), m_grid.Cells()));
    m_history.EndStep();
    return result;
}

WalkResult EditSession::LoadPrevious(const OutputSettings& settings)
{
    return Load([&] { return m_walk.LoadPreviousRecord(m_grid, settings, m_output); });
}

WalkResult EditSession::LoadNext(const OutputSettings& settings)
{
    return Load([&] { return m_walk.LoadNextRecord(m_grid, settings, m_output); });
}

WalkResult EditSession::LoadAt(int recordLine, const OutputSettings& settings)
{
    return Load([&] { return m_walk.LoadRecordAt(recordLine, m_grid, settings, m_output); });
}

std::shared_ptr<LoadedRecord> EditSession::Follow(int recordLine)
{
    return m_loadedBlocks.Track(recordLine, {});
}

std::optional<EditSession::WriteRefusal> EditSession::WriteLoadedBlock(
    GridWindow window, const OutputSettings& settings)
{
    const auto line = LoadedRecordLine();
    const auto edit = line ? UpdateBlock(m_output, *line, m_grid.Cells(), window, settings) : std::nullopt;
    if (!edit)
        return m_history.Loaded() ? WriteRefusal::BlockGone : WriteRefusal::NothingLoaded;
    m_output.ReplaceLines(edit->first, edit->removed, edit->lines);
    m_loadedBlocks.Rewritten(*m_history.Loaded(), m_grid.Cells());
    return std::nullopt;
}

void EditSession::Paste(const PastedCharacter& pasted)
{
    const int line = pasted.kind == PastedCharacter::Kind::Record ? m_output.FindAfter(pasted.record, -1) : -1;
    if (line < 0) {
        m_grid.SetCells(pasted.cells);
        return;
    }
    m_history.BeginStep();
    m_grid.SetCells(pasted.cells);
    m_history.SetLoaded(m_loadedBlocks.Track(line, pasted.cells));
    m_history.EndStep();
}

void EditSession::Rewrite(const std::vector<BlockEdit>& edits, const OutputSettings& rewritten, const Reshape& reshape)
{
    const auto loadedLine = LoadedRecordLine();
    // The grid moves with the font when it shows its loaded character as
    // it stands; a change not yet written stays as the user drew it.
    const bool gridFollows = loadedLine && !HasUnwrittenChange() && m_grid.Cells() == m_history.Loaded()->cells;
    m_output.ReplaceEach(edits);
    // The edits went in as one change, which took the loaded record line in
    // though it moved only by the blocks above that took another height. It
    // holds the record in the new texts, unless it was a hand edit left as
    // it stood.
    if (!loadedLine)
        return;
    const int line = LineAfterEdits(*loadedLine, edits);
    const DotGrid::CellSet moved = MoveCells(m_history.Loaded()->cells, reshape.columns, reshape.rows);
    const auto character = BlockCodec(rewritten).Read(m_output, line);
    if (!character || character->cells != moved)
        return;
    m_history.Loaded()->line = line;
    m_loadedBlocks.Rewritten(*m_history.Loaded(), moved);
    if (gridFollows)
        m_grid.SetCells(moved);
}

} // namespace glyph
