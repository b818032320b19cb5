/*
 * Keeps two stacks of whole states, one to undo and one to redo. Changes of the grid arrive
 * through Record and changes of the loaded block through SetLoaded; both hand the state before the
 * change to Push, which also empties the redo stack. Apply swaps the current state for the last
 * one of a stack.
 */
#include "grid/GridHistory.h"

#include <utility>

namespace glyph {

// A limit of 0 becomes 1, since Push would otherwise drop each step as soon as it was stored.
GridHistory::GridHistory(DotGrid& grid, std::size_t limit)
    : m_grid(grid)
    , m_limit(limit == 0 ? 1 : limit)
    , m_gridChanges(grid.Subscribe([this](const DotGrid::CellSet& changed) { Record(changed); }))
{
}

Subscription GridHistory::Subscribe(std::function<void()> observer)
{
    return m_observers.Add(std::move(observer));
}

void GridHistory::Record(const DotGrid::CellSet& changed)
{
    // The grid already holds the new states; the old ones differ exactly
    // in the cells that changed.
    Push({m_grid.Cells() ^ changed, m_loaded});
}

void GridHistory::SetLoaded(std::shared_ptr<LoadedRecord> loaded)
{
    if (loaded == m_loaded)
        return;
    Push({m_grid.Cells(), m_loaded});
    m_loaded = std::move(loaded);
}

void GridHistory::Push(Step step)
{
    // Apply's own write to the grid comes back here through Record and must not become a step. In
    // an open step only the first change is stored, as it already holds the state before all of
    // them.
    if (m_applying || (m_openSteps > 0 && m_stepRecorded))
        return;
    m_stepRecorded = m_openSteps > 0;
    m_undo.push_back(std::move(step));
    if (m_undo.size() > m_limit)
        m_undo.pop_front();
    m_redo.clear();
    m_observers.Notify();
}

void GridHistory::Apply(bool undo)
{
    std::deque<Step>& from = undo ? m_undo : m_redo;
    std::deque<Step>& to = undo ? m_redo : m_undo;
    if (from.empty())
        return;
    to.push_back({m_grid.Cells(), m_loaded});
    Step step = std::move(from.back());
    from.pop_back();
    m_applying = true;
    m_grid.SetCells(step.cells);
    m_applying = false;
    m_loaded = std::move(step.loaded);
    m_observers.Notify();
}

void GridHistory::Undo()
{
    Apply(true);
}

void GridHistory::Redo()
{
    Apply(false);
}

void GridHistory::BeginStep()
{
    if (m_openSteps++ == 0)
        m_stepRecorded = false;
}

void GridHistory::EndStep()
{
    // An EndStep without its BeginStep is ignored, which keeps the count from falling below 0.
    if (m_openSteps == 0 || --m_openSteps > 0)
        return;
    // A step whose changes undid each other is no step.
    if (m_stepRecorded && m_undo.back().cells == m_grid.Cells() && m_undo.back().loaded == m_loaded) {
        m_undo.pop_back();
        m_observers.Notify();
    }
    m_stepRecorded = false;
}

} // namespace glyph
