/*
 * Keeps snapshots of the whole grid for undo and redo, fed by a subscription to the grid's
 * changes. Record pushes the state before a change onto m_undo, and Apply moves snapshots between
 * the two stacks. Between BeginStep and EndStep only the first change is recorded, so many edits
 * undo as one.
 */
#include "GridHistory.h"

#include <utility>

namespace glyph {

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
    // A change reported while Apply writes the grid must not count as a new edit, or it would
    // clear m_redo.
    if (m_applying || (m_openSteps > 0 && m_stepRecorded))
        return;
    m_stepRecorded = m_openSteps > 0;
    // The grid already holds the new states; the old ones differ exactly
    // in the cells that changed.
    m_undo.push_back(m_grid.Cells() ^ changed);
    // The limit is at least 1, so the state just pushed is never the one dropped.
    if (m_undo.size() > m_limit)
        m_undo.pop_front();
    m_redo.clear();
    m_observers.Notify();
}

void GridHistory::Apply(bool undo)
{
    std::deque<DotGrid::CellSet>& from = undo ? m_undo : m_redo;
    std::deque<DotGrid::CellSet>& to = undo ? m_redo : m_undo;
    if (from.empty())
        return;
    to.push_back(m_grid.Cells());
    const DotGrid::CellSet cells = from.back();
    from.pop_back();
    m_applying = true;
    m_grid.SetCells(cells);
    m_applying = false;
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
    // Steps nest: only the outermost one resets the flag.
    if (m_openSteps++ == 0)
        m_stepRecorded = false;
}

void GridHistory::EndStep()
{
    if (m_openSteps == 0 || --m_openSteps > 0)
        return;
    // A step whose changes undid each other is no step.
    if (m_stepRecorded && m_undo.back() == m_grid.Cells()) {
        m_undo.pop_back();
        m_observers.Notify();
    }
    m_stepRecorded = false;
}

} // namespace glyph
