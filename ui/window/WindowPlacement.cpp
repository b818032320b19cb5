#include "window/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// Below this a list of characters shows too little to be of use.
constexpr QSize Smallest(240, 120);
constexpr int Gap = 8;

} // namespace

QRect BesideFrame(const QRect& available, const QRect& mainFrame, const Wish& wish, const QMargins& margins)
{
    const QSize smallestFrame = wish.smallest.expandedTo(Smallest).grownBy(margins).boundedTo(available.size());
    const QSize wantedFrame = wish.wanted.grownBy(margins).boundedTo(available.size()).expandedTo(smallestFrame);
    struct Side {
        QRect room;
        Qt::Edge of;
    };
    const std::array<Side, 4> sides = {{
        {QRect(QPoint(mainFrame.right() + 1 + Gap, available.top()), available.bottomRight()), Qt::RightEdge},
        {QRect(available.topLeft(), QPoint(mainFrame.left() - 1 - Gap, available.bottom())), Qt::LeftEdge},
        {QRect(QPoint(available.left(), mainFrame.bottom() + 1 + Gap), available.bottomRight()), Qt::BottomEdge},
        {QRect(available.topLeft(), QPoint(available.right(), mainFrame.top() - 1 - Gap)), Qt::TopEdge},
    }};
    const auto area = [](const Side& side) { return side.room.isValid() ? side.room.width() * side.room.height() : 0; };
    const Side best = *std::max_element(
        sides.begin(), sides.end(), [&area](const Side& one, const Side& other) { return area(one) < area(other); });
    const QRect& room = best.room;
    const bool fits = room.width() >= smallestFrame.width() && room.height() >= smallestFrame.height();
    if (!fits) {
        // Too small a screen for both: as small as it can be, in the corner
        // of the screen by the main window's right half, where the output
        // box is, and never over the grid at its left; above or below the
        // main window, where there is more room.
        const bool above = mainFrame.top() - available.top() >= available.bottom() - mainFrame.bottom();
        return {QPoint(available.right() + 1 - smallestFrame.width(),
                    above ? available.top() : available.bottom() + 1 - smallestFrame.height()),
            smallestFrame};
    }
    const QSize size = wantedFrame.boundedTo(room.size());
    // Level with the main window, or in line with it, as far as the room
    // allows.
    const int level = std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - size.height());
    const int inLine = std::clamp(mainFrame.left(), available.left(), available.right() + 1 - size.width());
    switch (best.of) {
    case Qt::RightEdge:
        return {QPoint(room.left(), level), size};
    case Qt::LeftEdge:
        return {QPoint(room.right() + 1 - size.width(), level), size};
    case Qt::BottomEdge:
        return {QPoint(inLine, room.top()), size};
    case Qt::TopEdge:
        break;
    }
    return {QPoint(inLine, room.bottom() + 1 - size.height()), size};
}

void PlaceBeside(QWidget& window, const QWidget& main)
{
    const QScreen* screen = main.screen();
    if (screen == nullptr)
        return;
    // Before it is shown a window has no frame of its own; the main
    // window's is the likeliest.
    const QRect frame = main.frameGeometry();
    const QRect inner = main.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
    const QRect placed = BesideFrame(
        screen->availableGeometry(), frame, {.wanted = window.size(), .smallest = window.minimumSizeHint()}, margins);
    window.resize(placed.size().shrunkBy(margins));
    window.move(placed.topLeft());
}
