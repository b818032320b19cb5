#pragma once

#include <QIcon>

class QApplication;

// What the program sets up around its window, apart from the entry point so
// that the tests set it up alike.
namespace Program {

// Whether a window can be shown at all: a display to show it on, or a
// platform chosen by hand. Without one the reason is one line of text.
bool CanShowWindows(QString& reason);

// Stands guard while the application connects to its display: a display
// that cannot be reached ends the program with one clear line and status 1
// rather than the toolkit's abort, and the toolkit's own complaints are
// held back unless the connection fails.
class StartGuard {
public:
    StartGuard();
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;
};

// A left-to-right layout whatever the toolkit is told, the window's font and
// no icons on the buttons of every dialog and menu.
void SetUp(QApplication& application);

// What the first frame of window does without: Qt's own texts in Hungarian,
// which only its dialogs and menus show, and the program's icon, which the
// desktop shows in its own time. Both come once the window is on the
// screen.
void AfterFirstFrame(QWidget& window);

// The program's icon, a 5 × 7 lamp matrix showing a "P", drawn as the icon
// installed for the desktop (packaging/pontmatrix.svg) draws it.
QIcon Icon();

} // namespace Program
