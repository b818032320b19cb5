#pragma once

#include "LedLamp.h"
#include "Program.h"
#include "Unit1.h"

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
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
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

    // Presses a button that may answer with a message box and gives back the
    // message, closing the box with OK; empty when no box came up. The box
    // must speak in the window's font, with no icon on its button.
    QString PressForMessage(QPushButton* button) const
    {
        QString message;
        // Stopped before this returns: a press that loads a record shows no
        // box, and the answer must not wait for some later one.
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [this, &message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                if (box->font() != form->font() || !box->button(QMessageBox::Ok)->icon().isNull())
                    message = QStringLiteral("(a box unlike the window) ") + message;
                box->button(QMessageBox::Ok)->click();
            }
        });
        closer.start(0);
        button->click();
        return message;
    }
};
