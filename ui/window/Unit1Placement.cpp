#include "window/Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

// Where the window stands: at its designed place, wholly on the screen
// with its frame, and never larger than designed.

void TForm1::KeepOnScreen(const QSize& frameSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint topLeft = screen != nullptr ? PlacedTopLeft(screen->availableGeometry(), frameSize) : DesignedTopLeft;
    if (topLeft != pos())
        move(topLeft);
}

QPoint TForm1::PlacedTopLeft(const QRect& available, const QSize& frameSize)
{
    const int left
        = std::max(available.left(), std::min(DesignedTopLeft.x(), available.right() + 1 - frameSize.width()));
    const int top
        = std::max(available.top(), std::min(DesignedTopLeft.y(), available.bottom() + 1 - frameSize.height()));
    return {left, top};
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from its icon is shown by the system; that is no
    // new showing of the form.
    if (event->spontaneous())
        return;
    FormShow();
    // Only now may a window manager have framed the window; the frame must
    // fit on the screen too.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(frameGeometry().size()); });
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager frames the window when it gets round to it, and puts
    // it where the program asked without counting the frame: the first
    // move that comes with a frame is checked once more. Moves after it are
    // the user's.
    if (m_framePlaced || frameGeometry() == geometry())
        return;
    m_framePlaced = true;
    KeepOnScreen(frameGeometry().size());
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The size hints keep a window manager from resizing the window; a
    // maximise asked for all the same is undone.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & enlarged))
        setWindowState(windowState() & ~enlarged);
}
