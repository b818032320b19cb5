#pragma once

#include "block/LoadedBlocks.h"
#include "grid/DotGrid.h"
#include "support/Subscription.h"

#include <cstddef>
#include <deque>
#include <memory>

namespace glyph {

// Undo and redo of the grid's cells. It listens to the grid, so every
// change of the cells is a step of its own, whatever made it, unless the
// changes are gathered into one step between BeginStep and EndStep (a
// stroke of the mouse). A step holds all 144 cells as they were before it,
// one bit set of 24 bytes, and the block the cells were loaded from before
// it: writing the grid back goes to that block, so taking back a load must
// take back which block was loaded as well.
class GridHistory {
public:
    static constexpr std::size_t DefaultLimit = 10'000;

    explicit GridHistory(DotGrid& grid, std::size_t limit = DefaultLimit);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    void Undo();
    void Redo();

    // Steps may nest; the outermost pair makes the step.
    void BeginStep();
    void EndStep();

    // The block the cells were loaded from last, or none. A change of it is
    // a step, or part of the open one.
    const std::shared_ptr<LoadedRecord>& Loaded() const { return m_loaded; }
    void SetLoaded(std::shared_ptr<LoadedRecord> loaded);

    // Told after every change of what CanUndo and CanRedo answer.
    [[nodiscard]] Subscription Subscribe(std::function<void()> observer);

private:
    struct Step {
        DotGrid::CellSet cells;
        std::shared_ptr<LoadedRecord> loaded;
    };

    void Record(const DotGrid::CellSet& changed);
    void Push(Step step);
    // Brings back the cells of the last step to undo, or to redo.
    void Apply(bool undo);

    DotGrid& m_grid;
    std::size_t m_limit;
    std::shared_ptr<LoadedRecord> m_loaded;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    int m_openSteps = 0;
    bool m_stepRecorded = false;
    bool m_applying = false;
    ObserverList<> m_observers;
    Subscription m_gridChanges;
};

} // namespace glyph
