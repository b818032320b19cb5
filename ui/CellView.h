#pragma once

#include "DotGrid.h"
#include "GridWindow.h"
#include "Subscription.h"

#include <QObject>
#include <QPoint>

#include <array>

class LedLamp;
class QWidget;

// The 144 lamps JvLED1 … JvLED144 in their box, in CellIndex order: each
// lamp follows its cell of the grid, shown or hidden; the lamps of the
// visible window are shown; a click on a lamp is reported with its cell.
class CellView : public QObject {
    Q_OBJECT

public:
    static constexpr int Pitch = 16;
    static constexpr QPoint FirstLamp{8, 16};

    // Makes the lamps as children of box, all dark.
    CellView(QWidget& box, glyph::DotGrid& grid);

    using CellTable = std::array<LedLamp*, glyph::DotGrid::CellCount>;
    const CellTable& Lamps() const { return m_cells; }
    LedLamp* Lamp(int cellIndex) const;

    // Shows every cell's state and the window.
    void Bind(glyph::GridWindow window);
    void Refresh(glyph::GridWindow window);

    bool DarkBackground() const { return m_darkBackground; }
    void SwitchBackground();

signals:
    void CellClicked(int cellIndex);

private:
    void ShowStates(const glyph::DotGrid::CellSet& cells);

    QWidget& m_box;
    glyph::DotGrid& m_grid;
    CellTable m_cells{};
    glyph::Subscription m_gridChanges;
    bool m_darkBackground = false;
};
