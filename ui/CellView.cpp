/*
 * Shows a DotGrid as a square of LedLamps inside a box. Two things are kept apart: a lamp's colour
 * follows its cell through the grid subscription, and its visibility follows the window passed to
 * Bind or Refresh. A click changes nothing here; it only goes out as CellClicked with the cell's
 * number. Bind has to run once to show the states the grid already had.
 */
#include "CellView.h"

#include "LedLamp.h"

#include <QPalette>
#include <QWidget>

namespace {

const QColor LitColour(0x00, 0xFF, 0x00);
const QColor DarkColour(0x00, 0x00, 0x00);

} // namespace

// The box owns both the view and the lamps. The grid is held by reference and must outlive its use
// here.
CellView::CellView(QWidget& box, glyph::DotGrid& grid)
    : QObject(&box)
    , m_box(box)
    , m_grid(grid)
{
    for (int r = 1; r <= glyph::DotGrid::Side; ++r) {
        for (int c = 1; c <= glyph::DotGrid::Side; ++c) {
            const int index = glyph::DotGrid::CellIndex(r, c);
            auto* lamp = new LedLamp(&box);
            lamp->setObjectName(QStringLiteral("JvLED%1").arg(index));
            lamp->setAccessibleName(QStringLiteral("%1. sor, %2. oszlop").arg(r).arg(c));
            // Row 1, column 3 lands at x = 8 + 16 * 2 = 40, y = 16.
            lamp->move(FirstLamp + QPoint(Pitch * (c - 1), Pitch * (r - 1)));
            lamp->SetColorOn(LitColour);
            lamp->SetColorOff(DarkColour);
            connect(lamp, &LedLamp::Click, this, [this, index] { emit CellClicked(index); });
            // Cells count from 1, the array from 0.
            m_cells[static_cast<std::size_t>(index - 1)] = lamp;
        }
    }
    // Subscribed last, because ShowStates needs every lamp to exist.
    m_gridChanges = m_grid.Subscribe([this](const glyph::DotGrid::CellSet& changed) { ShowStates(changed); });
}

LedLamp* CellView::Lamp(int cellIndex) const
{
    if (cellIndex < 1 || cellIndex > glyph::DotGrid::CellCount)
        return nullptr;
    return m_cells[static_cast<std::size_t>(cellIndex - 1)];
}

// Hidden lamps are updated too, so Refresh can show them without setting states.
void CellView::ShowStates(const glyph::DotGrid::CellSet& cells)
{
    for (std::size_t at = 0; at < m_cells.size(); ++at) {
        if (cells[at])
            m_cells[at]->SetStatus(m_grid.Cells()[at]);
    }
}

void CellView::Bind(glyph::GridWindow window)
{
    ShowStates(glyph::DotGrid::CellSet().set());
    Refresh(window);
}

void CellView::Refresh(glyph::GridWindow window)
{
    for (int r = 1; r <= glyph::DotGrid::Side; ++r) {
        for (int c = 1; c <= glyph::DotGrid::Side; ++c)
            Lamp(glyph::DotGrid::CellIndex(r, c))->setVisible(window.Contains(r, c));
    }
}

void CellView::SwitchBackground()
{
    m_darkBackground = !m_darkBackground;
    if (!m_darkBackground) {
        // Back to the colours the box shares with the window, whatever the
        // theme makes of them meanwhile.
        m_box.setPalette(QPalette());
        m_box.setAutoFillBackground(false);
        return;
    }
    QPalette palette = m_box.palette();
    palette.setColor(QPalette::Window, Qt::black);
    // The title stays readable on black.
    palette.setColor(QPalette::WindowText, Qt::white);
    m_box.setPalette(palette);
    // Without this, a plain child widget does not paint its Window colour.
    m_box.setAutoFillBackground(true);
}
