#pragma once

#include <QAbstractUndoItem>

#include <functional>
#include <utility>

// A step of the output box's history that changes what lies beside its
// text: put into the document's history within an edit block, it is undone
// and redone with that block's edits, as one step.
class UndoStep final : public QAbstractUndoItem {
public:
    UndoStep(std::function<void()> undo, std::function<void()> redo)
        : m_undo(std::move(undo))
        , m_redo(std::move(redo))
    {
    }

    void undo() override { m_undo(); }
    void redo() override { m_redo(); }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
};
