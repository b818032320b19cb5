#include "CellView.h"

#include "LedLamp.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

CellView::CellView(glyph::DotGrid& grid)
    : m_grid(grid)
{
    m_grid.SetListener([this](int index, bool lit) {
        if (LedLamp* lamp = m_cells[static_cast<std::size_t>(index - 1)])
            lamp->SetStatus(lit);
    });
}

CellView::~CellView()
{
    m_grid.SetListener(nullptr);
}

void CellView::Bind(const CellTable& lamps, int width, int height)
{
    m_cells = lamps;
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
        m_cells[static_cast<std::size_t>(index - 1)]->SetStatus(m_grid.Cell(index));
    Refresh(width, height);
}

void CellView::Refresh(int width, int height)
{
    for (LedLamp* lamp : m_cells) {
        if (lamp != nullptr)
            lamp->hide();
    }
    const int columns = std::min(width, glyph::DotGrid::Side);
    const int rows = std::min(height, glyph::DotGrid::Side);
    for (int c = 1; c <= columns; ++c) {
        for (int r = 1; r <= rows; ++r) {
            if (LedLamp* lamp = m_cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)])
                lamp->show();
        }
    }
}

int CellView::CellIndexOf(const QObject* lamp) const
{
    const auto found = std::find(m_cells.begin(), m_cells.end(), lamp);
    return found == m_cells.end() || lamp == nullptr ? 0 : static_cast<int>(found - m_cells.begin()) + 1;
}

void CellView::SwitchBackground(QWidget& box)
{
    m_darkBackground = !m_darkBackground;
    if (!m_darkBackground) {
        // Back to the colours the box shares with the window, whatever the
        // theme makes of them meanwhile.
        box.setPalette(QPalette());
        box.setAutoFillBackground(false);
        return;
    }
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::black);
    // The title stays readable on black.
    palette.setColor(QPalette::WindowText, Qt::white);
    box.setPalette(palette);
    box.setAutoFillBackground(true);
}
