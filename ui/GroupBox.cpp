/*
 * Emits DblClick for the left button, then runs the base handler.
 */
#include "GroupBox.h"

#include <QMouseEvent>

void GroupBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    QGroupBox::mouseDoubleClickEvent(event);
}
