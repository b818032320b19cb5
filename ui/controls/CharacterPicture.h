#pragma once

#include "grid/DotGrid.h"
#include "grid/GridWindow.h"

#include <QSize>

class QPainter;
class QPoint;

// A character drawn small, for lists and previews: the window's dots as
// squares in the lamps' colours, lit green, dark black, a pixel apart.
namespace CharacterPicture {

// The size of the picture of a window drawn with dots of dotSize pixels.
QSize Size(glyph::GridWindow window, int dotSize);
void Paint(
    QPainter& painter, QPoint topLeft, const glyph::DotGrid::CellSet& cells, glyph::GridWindow window, int dotSize);

} // namespace CharacterPicture
