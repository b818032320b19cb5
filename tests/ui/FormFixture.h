#pragma once

#include "controls/LedLamp.h"
#include "controls/MemoBox.h"
#include "window/Program.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// A freshly shown window for each test, and the helpers the tests share.
struct FormFixture {
    std::unique_ptr<TForm1> form;

    void Open()
    {
        // As the program sets itself up, once.
        static const bool setUp = [] {
            Program::SetUp(*qApp);
            return true;
        }();
        Q_UNUSED(setUp);
        form = std::make_unique<TForm1>();
        form->show();
        Program::AfterFirstFrame(*form);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Opened and active, so that its shortcuts and focus work.
    void OpenActive()
    {
        Open();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    LedLamp* Lamp(int r, int c) const { return form->Cells().Lamp(glyph::DotGrid::CellIndex(r, c)); }

    int ShownLamps() const
    {
        int shown = 0;
        for (const LedLamp* lamp : form->Cells().Lamps())
            shown += lamp->isHidden() ? 0 : 1;
        return shown;
    }

    // A click or double-click that enters through the window, so that it
    // lands on whatever stands at that place, as a user's would.
    QPoint InWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(form.get(), at); }
    void ClickAt(const QWidget* widget, QPoint at) const
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, InWindow(widget, at));
    }
    void DoubleClickAt(const QWidget* widget, QPoint at) const
    {
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, InWindow(widget, at));
    }
    void ClickLamp(int r, int c) const { ClickAt(Lamp(r, c), {8, 8}); }

    // Runs act, and answer on the first turn of the event loop act runs,
    // as a modal box or a popup does; never after act returns, when what
    // answer reads and writes may be gone.
    template <typename Answer, typename Act> static void Answering(Answer answer, Act act)
    {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, answer);
        timer.start(0);
        act();
    }

    // Runs act, which may answer with a message box, and gives back the
    // message, closing the box with OK; empty when no box came up. The box
    // must speak in the window's font, with no icon on its button.
    template <typename Act> QString Message(Act act) const
    {
        QString message;
        Answering(
            [this, &message] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    message = box->text();
                    if (box->font() != form->font() || !box->button(QMessageBox::Ok)->icon().isNull())
                        message = QStringLiteral("(a box unlike the window) ") + message;
                    box->button(QMessageBox::Ok)->click();
                }
            },
            act);
        return message;
    }

    QString PressForMessage(QPushButton* button) const
    {
        return Message([button] { button->click(); });
    }

    // The output box's lines, without the empty one after the last break.
    QStringList OutputLines() const
    {
        QString text = form->Memo1->toPlainText();
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
};
