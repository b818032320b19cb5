#pragma once

#include "DotGrid.h"

#include <array>

class LedLamp;
class QObject;
class QWidget;

// Shows the cells of the grid on the 144 lamps: the lamps of the visible
// window are shown, every lamp follows its cell, shown or hidden.
class CellView {
public:
    explicit CellView(glyph::DotGrid& grid);
    ~CellView();
    CellView(const CellView&) = delete;
    CellView& operator=(const CellView&) = delete;

    using CellTable = std::array<LedLamp*, glyph::DotGrid::CellCount>;

    // Takes the lamps in CellIndex order and shows the window.
    void Bind(const CellTable& lamps, int width, int height);
    void Refresh(int width, int height);
    // The CellIndex of a bound lamp; 0 for anything else.
    int CellIndexOf(const QObject* lamp) const;

    bool DarkBackground() const { return m_darkBackground; }
    void SwitchBackground(QWidget& box);

private:
    glyph::DotGrid& m_grid;
    CellTable m_cells{};
    bool m_darkBackground = false;
};
