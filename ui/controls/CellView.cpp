#include "controls/CellView.h"

#include "controls/LedLamp.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QColor LitColour(0x00, 0xFF, 0x00);
const QColor DarkColour(0x00, 0x00, 0x00);

// A fast stroke crosses several lamps between two mouse moves; the path is
// followed in steps shorter than a lamp's body, so that none is skipped.
constexpr int StrokeStep = 4;

} // namespace

CellView::CellView(QWidget& box, glyph::DotGrid& grid)
    : QObject(&box)
    , m_box(box)
    , m_grid(grid)
{
    for (int r = 1; r <= glyph::DotGrid::Side; ++r) {
        for (int c = 1; c <= glyph::DotGrid::Side; ++c) {
            const int index = glyph::DotGrid::CellIndex(r, c);
            auto* lamp = new LedLamp(&box);
            // Hidden until a window is bound: shown with the box, the lamps
            // outside the window would be shown only to be hidden again,
            // and a lamp costs as much as any other control to show
            // (startbench).
            lamp->hide();
            lamp->setObjectName(QLatin1String("JvLED") + QString::number(index));
            lamp->SetCaption(
                QString::number(r) + QLatin1String(". sor, ") + QString::number(c) + QLatin1String(". oszlop"));
            lamp->move(FirstLamp + QPoint(Pitch * (c - 1), Pitch * (r - 1)));
            lamp->SetColorOn(LitColour);
            lamp->SetColorOff(DarkColour);
            // A click from assistive technology, which reaches the lamp
            // itself rather than the box.
            connect(lamp, &LedLamp::Click, this, [this, index] { Click(index); });
            m_cells[static_cast<std::size_t>(index - 1)] = lamp;
        }
    }
    m_gridChanges = m_grid.Subscribe([this](const glyph::DotGrid::CellSet& changed) { ShowStates(changed); });
    m_box.setFocusPolicy(Qt::StrongFocus);
    m_box.installEventFilter(this);
}

LedLamp* CellView::Lamp(int cellIndex) const
{
    if (cellIndex < 1 || cellIndex > glyph::DotGrid::CellCount)
        return nullptr;
    return m_cells[static_cast<std::size_t>(cellIndex - 1)];
}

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
    m_window = window;
    for (int r = 1; r <= glyph::DotGrid::Side; ++r) {
        for (int c = 1; c <= glyph::DotGrid::Side; ++c)
            Lamp(glyph::DotGrid::CellIndex(r, c))->setVisible(window.Contains(r, c));
    }
    // The cursor stays on a shown lamp: the nearest one when its own goes.
    if (!window.IsEmpty()) {
        const int r = (m_cursor - 1) / glyph::DotGrid::Side + 1;
        const int c = (m_cursor - 1) % glyph::DotGrid::Side + 1;
        SetCursor(glyph::DotGrid::CellIndex(std::min(r, window.Rows()), std::min(c, window.Columns())));
    }
    ShowCursor();
}

int CellView::CellAt(QPoint point) const
{
    // Lamps are a pitch apart and one pixel wider than it, so a point lies
    // on at most two lamps of a row and two of a column. The later lamp is
    // drawn over the earlier one, so it is asked first.
    const QPoint offset = point - FirstLamp;
    if (offset.x() < 0 || offset.y() < 0)
        return 0;
    const int lastRow = offset.y() / Pitch + 1;
    const int lastColumn = offset.x() / Pitch + 1;
    for (int r = lastRow; r >= lastRow - 1; --r) {
        for (int c = lastColumn; c >= lastColumn - 1; --c) {
            if (m_window.Contains(r, c) && Lamp(glyph::DotGrid::CellIndex(r, c))->geometry().contains(point))
                return glyph::DotGrid::CellIndex(r, c);
        }
    }
    return 0;
}

void CellView::Click(int cellIndex)
{
    emit StrokeStarted();
    emit CellClicked(cellIndex);
    emit StrokeFinished();
}

void CellView::PaintAlong(QPoint from, QPoint to)
{
    const QPoint path = to - from;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(path.x(), path.y()) / StrokeStep)));
    for (int step = 1; step <= steps; ++step) {
        const int cell = CellAt(from + path * step / steps);
        if (cell != 0 && m_grid.Cell(cell) != m_strokeLit)
            emit CellPainted(cell, m_strokeLit);
    }
}

void CellView::MoveCursor(int dr, int dc)
{
    if (m_window.IsEmpty())
        return;
    const int r = std::clamp((m_cursor - 1) / glyph::DotGrid::Side + 1 + dr, 1, m_window.Rows());
    const int c = std::clamp((m_cursor - 1) % glyph::DotGrid::Side + 1 + dc, 1, m_window.Columns());
    SetCursor(glyph::DotGrid::CellIndex(r, c));
}

void CellView::SetCursor(int cellIndex)
{
    if (cellIndex == m_cursor)
        return;
    Lamp(m_cursor)->SetFocusRing(false);
    m_cursor = cellIndex;
    ShowCursor();
    AnnounceCursor();
}

void CellView::ShowCursor()
{
    Lamp(m_cursor)->SetFocusRing(m_box.hasFocus() && !Lamp(m_cursor)->isHidden());
}

void CellView::AnnounceCursor()
{
    if (!m_box.hasFocus() || Lamp(m_cursor)->isHidden())
        return;
    QAccessibleEvent focus(Lamp(m_cursor), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

QPoint CellView::CursorCentre() const
{
    return Lamp(m_cursor)->geometry().center();
}

bool CellView::KeyPress(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        emit ContextMenuRequested(m_box.mapToGlobal(CursorCentre()));
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
        MoveCursor(0, -1);
        return true;
    case Qt::Key_Right:
        MoveCursor(0, 1);
        return true;
    case Qt::Key_Up:
        MoveCursor(-1, 0);
        return true;
    case Qt::Key_Down:
        MoveCursor(1, 0);
        return true;
    case Qt::Key_Space:
        if (!Lamp(m_cursor)->isHidden())
            Click(m_cursor);
        return true;
    default:
        return false;
    }
}

bool CellView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const int cell = mouse.button() == Qt::LeftButton ? CellAt(mouse.position().toPoint()) : 0;
        if (cell == 0)
            return false;
        m_box.setFocus(Qt::MouseFocusReason);
        SetCursor(cell);
        m_stroking = true;
        m_strokeAt = mouse.position().toPoint();
        emit StrokeStarted();
        emit CellClicked(cell);
        m_strokeLit = m_grid.Cell(cell);
        return true;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (!m_stroking)
            return false;
        PaintAlong(m_strokeAt, mouse.position().toPoint());
        m_strokeAt = mouse.position().toPoint();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (!m_stroking || mouse.button() != Qt::LeftButton)
            return false;
        m_stroking = false;
        emit StrokeFinished();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The first press of a double-click has clicked its lamp already;
        // the second neither clicks again nor reaches the box behind.
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        return mouse.button() == Qt::LeftButton && CellAt(mouse.position().toPoint()) != 0;
    }
    case QEvent::ContextMenu: {
        const auto& menu = static_cast<const QContextMenuEvent&>(*event);
        const QPoint at = menu.reason() == QContextMenuEvent::Mouse ? menu.pos() : CursorCentre();
        emit ContextMenuRequested(m_box.mapToGlobal(at));
        return true;
    }
    case QEvent::KeyPress:
        return KeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::FocusIn:
        ShowCursor();
        // After the box's own focus notice, which would otherwise come last.
        QMetaObject::invokeMethod(this, &CellView::AnnounceCursor, Qt::QueuedConnection);
        return false;
    case QEvent::FocusOut:
        ShowCursor();
        if (m_stroking) {
            m_stroking = false;
            emit StrokeFinished();
        }
        return false;
    default:
        return false;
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
    m_box.setAutoFillBackground(true);
}
