#include "controls/StarLabel.h"

#include <QPainter>
#include <QtMath>

#include <array>
#include <cmath>

StarLabel::StarLabel(QWidget* parent)
    : QLabel(QStringLiteral("*"), parent)
{
}

void StarLabel::paintEvent(QPaintEvent*)
{
    // Read from the font's request alone: asking its metrics would load it.
    const QFont& asked = font();
    const qreal size = asked.pixelSize() > 0 ? asked.pixelSize() : asked.pointSizeF() * logicalDpiY() / 72.0;
    // The proportions of a sans-serif star: it stands in the upper half of
    // the line, half the size across, its strokes a twelfth of the size
    // thick when bold. Its centre is put on the middle of a pixel, where a
    // thin upright stroke stays sharp.
    const qreal reach = size * 0.26;
    const QPointF centre(std::floor(width() / 2.0) + 0.5, std::floor(size * 0.47) + 0.5);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()),
        asked.bold() ? size / 12 : size / 20, Qt::SolidLine, Qt::FlatCap));
    for (const qreal degrees : std::array{90.0, 30.0, 150.0}) {
        const QPointF spoke(reach * qCos(qDegreesToRadians(degrees)), -reach * qSin(qDegreesToRadians(degrees)));
        painter.drawLine(centre - spoke, centre + spoke);
    }
}
