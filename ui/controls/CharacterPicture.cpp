/*
 * Draws one window of a dot matrix as a small picture: the whole area is filled with the gap
 * colour first and the dots go on top, so the grid lines are whatever the dots leave uncovered.
 */
#include "controls/CharacterPicture.h"

#include <QColor>
#include <QPainter>

namespace {

const QColor Lit(0x00, 0xFF, 0x00);
const QColor Dark(0x00, 0x00, 0x00);
const QColor Gap(0x40, 0x40, 0x40);

} // namespace

QSize CharacterPicture::Size(glyph::GridWindow window, int dotSize)
{
    const int pitch = dotSize + 1;
    // Each dot brings one line after it, plus one at the near edge: 8 columns of 3-pixel dots take
    // 8 * 4 + 1 = 33 pixels.
    return {window.Columns() * pitch + 1, window.Rows() * pitch + 1};
}

void CharacterPicture::Paint(
    QPainter& painter, QPoint topLeft, const glyph::DotGrid::CellSet& cells, glyph::GridWindow window, int dotSize)
{
    const int pitch = dotSize + 1;
    // Grey lines between the dots keep the matrix readable where it is
    // dark, on any background.
    painter.fillRect(QRect(topLeft, Size(window, dotSize)), Gap);
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            // Cell indices start at 1, positions in the set at 0.
            const bool lit = cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)];
            painter.fillRect(topLeft.x() + 1 + (c - 1) * pitch, topLeft.y() + 1 + (r - 1) * pitch, dotSize, dotSize,
                lit ? Lit : Dark);
        }
    }
}
