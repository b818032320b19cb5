#pragma once

#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "support/Subscription.h"

#include <QObject>
#include <QPoint>

#include <array>

class LedLamp;
class QKeyEvent;
class QWidget;

// The 144 lamps JvLED1 … JvLED144 in their box, in CellIndex order: each
// lamp follows its cell of the grid, shown or hidden, and the lamps of the
// visible window are shown.
//
// The view takes the mouse and the keyboard on the box. A press on a shown
// lamp is a click on its cell; moving on with the button held paints every
// shown lamp passed over with the state the first one took, one stroke. The
// box is one stop of the tab order; while it has the focus a cursor, a
// ring around one shown lamp, moves with the arrow keys, and Space clicks
// its lamp. What a click or a stroke does to the grid is the handlers'
// business: the view only reports them.
class CellView : public QObject {
    Q_OBJECT

public:
    static constexpr int Pitch = 16;
    static constexpr QPoint FirstLamp{8, 16};

    // Makes the lamps as children of box, all dark, and takes the box's
    // mouse and keyboard events.
    CellView(QWidget& box, glyph::DotGrid& grid);

    using CellTable = std::array<LedLamp*, glyph::DotGrid::CellCount>;
    const CellTable& Lamps() const { return m_cells; }
    LedLamp* Lamp(int cellIndex) const;

    // Shows every cell's state and the window.
    void Bind(glyph::GridWindow window);
    void Refresh(glyph::GridWindow window);

    // The CellIndex of the lamp under the keyboard cursor.
    int Cursor() const { return m_cursor; }

    bool DarkBackground() const { return m_darkBackground; }
    void SwitchBackground();

signals:
    // A stroke begins with a click and may go on with paints; the clicks of
    // the keyboard are strokes of their own too.
    void StrokeStarted();
    void CellClicked(int cellIndex);
    void CellPainted(int cellIndex, bool lit);
    void StrokeFinished();
    // The grid's context menu, asked for by the mouse or the keyboard, at a
    // place on the screen.
    void ContextMenuRequested(QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowStates(const glyph::DotGrid::CellSet& cells);
    // The shown lamp at a point of the box; where two overlap, the one drawn
    // last. 0 where no shown lamp stands.
    int CellAt(QPoint point) const;
    void Click(int cellIndex);
    void PaintAlong(QPoint from, QPoint to);
    void MoveCursor(int dr, int dc);
    void SetCursor(int cellIndex);
    void ShowCursor();
    void AnnounceCursor();
    QPoint CursorCentre() const;
    bool KeyPress(const QKeyEvent& event);

    QWidget& m_box;
    glyph::DotGrid& m_grid;
    CellTable m_cells{};
    glyph::Subscription m_gridChanges;
    glyph::GridWindow m_window{0, 0};
    int m_cursor = 1;
    bool m_stroking = false;
    bool m_strokeLit = false;
    QPoint m_strokeAt;
    bool m_darkBackground = false;
};
