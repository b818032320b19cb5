#pragma once

#include "grid/GridTransforms.h"

#include <QList>

#include <array>

class QAction;
class QWidget;

// The grid's tools as actions of the cell box: their Hungarian texts, their
// keys, which work while the box has the focus, and the order of the box's
// context menu. What each one does is the main window's handlers' business.
struct GridActions {
    explicit GridActions(QWidget& box);

    QAction* undo;
    QAction* redo;
    // Indexed by glyph::Direction.
    std::array<QAction*, 4> shift;
    std::array<QAction*, 4> roll;
    QAction* mirrorLeftRight;
    QAction* mirrorTopBottom;
    QAction* invert;
    QAction* rotateClockwise;
    QAction* rotateAnticlockwise;
    QAction* clearOutside;
    QAction* copy;
    QAction* cut;
    QAction* paste;
    // Ctrl+Shift+V: the pasted dots added to the lit ones.
    QAction* overlayPaste;

    // The context menu's entries, separators included.
    QList<QAction*> menu;
};
