#include "window/Unit1.h"

#include "controls/MemoBox.h"
#include "window/ClipboardManager.h"
#include "window/MessageBoxes.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTextDocument>

// The close guard: the output is the user's only copy of the font, so
// closing, a signal or the end of the session asks before it is lost.

bool TForm1::WorkWouldBeLost() const
{
    // The output is the user's only copy of the font. A copy of its whole
    // text marks the document unmodified, and an undo back to that state
    // does too; but the copy outlives the program only where a clipboard
    // manager takes it over, and only while the clipboard still holds it.
    const QTextDocument& output = *Memo1->document();
    if (output.isEmpty() || output.revision() == m_closeAgreedAt)
        return false;
    const bool kept = !output.isModified() && !Memo1->WholeCopy().isEmpty() && ClipboardManagerRunning()
        && QGuiApplication::clipboard()->text() == Memo1->WholeCopy();
    return !kept;
}

bool TForm1::AgreeToLoseWork()
{
    // A second close while the question is open (a signal, the session)
    // waits for its answer.
    if (m_askingToClose)
        return false;
    m_askingToClose = true;
    const auto asked = qScopeGuard([this] { m_askingToClose = false; });
    const int answer = Ask(this,
        QStringLiteral("A generált kód a legutóbbi teljes másolás óta megváltozott, és bezáráskor elvész. "
                       "Bezárja a programot?"),
        {{QStringLiteral("Bezárás, a kód elvetése"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        1, 1);
    if (answer != 0)
        return false;
    m_closeAgreedAt = Memo1->document()->revision();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (WorkWouldBeLost() && !AgreeToLoseWork()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::SessionEnding(QSessionManager& manager)
{
    if (!WorkWouldBeLost())
        return;
    // Without leave to ask, the session ends as the desktop wants; the
    // clipboard manager, if any, keeps what was last copied.
    if (!manager.allowsInteraction())
        return;
    if (!AgreeToLoseWork()) {
        manager.cancel();
        return;
    }
    manager.release();
}
