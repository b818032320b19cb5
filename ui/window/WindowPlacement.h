#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The size a window would have, and the least it can take.
struct Wish {
    QSize wanted;
    QSize smallest;
};

// Where a second window goes beside the main one, on available, so that it
// covers none of it: on the side with the most room, shrunk to that room
// when it would not fit, down to the smallest it can take. Where no side
// has that much room it covers what it must of the main window's right
// half, never its left, where the grid is. Rectangles are frames; margins
// are the frame's around the window's own area.
QRect BesideFrame(const QRect& available, const QRect& mainFrame, const Wish& wish, const QMargins& margins);

// window, not yet shown, put beside main.
void PlaceBeside(QWidget& window, const QWidget& main);
