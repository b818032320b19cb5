#include "controls/GroupBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// From the box's left edge to the title, and around the title's text.
constexpr int TitleLeft = 8;
constexpr int TitlePadding = 2;

} // namespace

int GroupBox::FrameTop() const
{
    return fontMetrics().height() / 2;
}

void GroupBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // An etched line: a dark one with a light one inside it.
    const QRect frame = rect().adjusted(0, FrameTop(), 0, 0);
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    const QFontMetrics metrics = fontMetrics();
    // A lamp repainted shows the box through its corners; the title, laid
    // out anew at each paint, is left alone unless it is to be painted
    // (windowbench's "lamp click").
    if (title().isEmpty() || !event->region().intersects(QRect(0, 0, width(), metrics.height())))
        return;
    const QRect text(TitleLeft + TitlePadding, 0, metrics.horizontalAdvance(title()), metrics.height());
    // The title breaks the line: the box's own background is put back
    // behind it.
    painter.fillRect(text.adjusted(-TitlePadding, 0, TitlePadding, 0), palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

void GroupBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    QGroupBox::mouseDoubleClickEvent(event);
}
