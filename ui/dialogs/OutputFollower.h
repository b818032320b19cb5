#pragma once

#include "support/Subscription.h"
#include "text/OutputLines.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Has a window that shows what the output holds read it again a moment
// after the output (or what it is read with) changes, once the typing
// pauses, and only while the window is shown: reading a large output again
// behind a closed window at every pause would slow the typing down. A
// window shown again after a change catches up as it comes up.
class OutputFollower : public QObject {
public:
    OutputFollower(QWidget& window, const glyph::OutputLines& output, std::function<void()> refresh);

    // What the output is read with has changed.
    void Changed() { m_changed.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();

    QWidget& m_window;
    std::function<void()> m_refresh;
    QTimer m_changed;
    bool m_stale = false;
    glyph::Subscription m_outputChanges;
};
