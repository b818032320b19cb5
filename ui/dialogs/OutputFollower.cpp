/*
 * Gathers a burst of output changes into one refresh, 300 ms after the last of them, or marks the
 * window stale if it is hidden by then.
 */
#include "dialogs/OutputFollower.h"

#include <QEvent>
#include <QWidget>

OutputFollower::OutputFollower(QWidget& window, const glyph::OutputLines& output, std::function<void()> refresh)
    : m_window(window)
    , m_refresh(std::move(refresh))
{
    m_changed.setSingleShot(true);
    m_changed.setInterval(300);
    connect(&m_changed, &QTimer::timeout, this, &OutputFollower::Follow);
    m_outputChanges = output.SubscribeChanges([this](const glyph::LinesChange&) { m_changed.start(); });
    window.installEventFilter(this);
}

void OutputFollower::Follow()
{
    m_stale = !m_window.isVisible();
    if (!m_stale)
        m_refresh();
}

bool OutputFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Show && m_stale)
        Follow();
    // The event is passed on, so the window still shows as usual.
    return QObject::eventFilter(watched, event);
}
