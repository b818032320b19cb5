#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "window/GridActions.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>

#include <cmath>

// Drawing on the grid: strokes of the mouse, the keyboard, the tools and
// their undo, copy and paste, and the grid's context menu.
class DrawingTest : public QObject, FormFixture {
    Q_OBJECT

private:
    QWindow* Window() const { return form->windowHandle(); }
    QPoint LampMiddle(int r, int c) const { return InWindow(Lamp(r, c), {8, 8}); }

    // All 144 cells as rows of "1" / "0", top row first.
    QStringList Rows(int rows = 12, int columns = 12) const
    {
        QStringList text;
        for (int r = 1; r <= rows; ++r) {
            QString row;
            for (int c = 1; c <= columns; ++c)
                row += form->Grid().Cell(r, c) ? u'1' : u'0';
            text << row;
        }
        return text;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    void FocusGrid() const
    {
        form->Memo1->setFocus();
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->GroupBox5);
    }

    static QStringList LetterA() { return {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}; }

private slots:
    void init() { OpenActive(); }
    void cleanup() { form.reset(); }

    void aStrokeLightsEveryLampItCrossesAndIsOneStep()
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, LampMiddle(2, 1));
        // Fast: the second move jumps over two lamps at once.
        QTest::mouseMove(Window(), LampMiddle(2, 2));
        QTest::mouseMove(Window(), LampMiddle(2, 5));
        // Off the shown lamps: a hidden lamp and the box's empty space.
        QTest::mouseMove(Window(), LampMiddle(2, 7));
        QTest::mouseMove(Window(), InWindow(form->GroupBox5, {200, 210}));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(form->GroupBox5, {200, 210}));
        QCOMPARE(Rows(3, 12), QStringList({"000000000000", "111110000000", "000000000000"}));
        QCOMPARE(QApplication::focusWidget(), form->GroupBox5);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(3, 12), QStringList({"000000000000", "000000000000", "000000000000"}));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Rows(2, 5), QStringList({"00000", "11111"}));

        // A stroke from a lit lamp darkens what it crosses.
        QTest::mousePress(Window(), Qt::LeftButton, {}, LampMiddle(2, 4));
        QTest::mouseMove(Window(), LampMiddle(3, 4));
        QTest::mouseMove(Window(), LampMiddle(2, 3));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, LampMiddle(2, 3));
        QCOMPARE(Rows(3, 5), QStringList({"00000", "11001", "00000"}));
    }

    void aClickAndADoubleClickToggleOnceEach()
    {
        ClickLamp(4, 4);
        QCOMPARE(Rows(4, 5).last(), "00010");
        DoubleClickAt(Lamp(4, 2), {8, 8});
        QCOMPARE(Rows(4, 5).last(), "01010");
        QVERIFY(!form->Cells().DarkBackground());
        // A right-click opens the menu and toggles nothing.
        int entries = 0;
        Answering(
            [&entries] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    entries = static_cast<int>(menu->actions().size());
                    menu->close();
                }
            },
            [this] { QTest::mouseClick(Window(), Qt::RightButton, {}, LampMiddle(4, 3)); });
        QCOMPARE(entries, 28);
        QCOMPARE(Rows(4, 5).last(), "01010");
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(4, 5).last(), "00010");
    }

    void keyboardAloneDrawsTheLetterA()
    {
        FocusGrid();
        QCOMPARE(form->Cells().Cursor(), 1);
        QVERIFY(Lamp(1, 1)->FocusRing());
        // Rows walked to and fro, as a snake.
        const QStringList a = LetterA();
        for (int r = 0; r < 7; ++r) {
            const bool rightwards = r % 2 == 0;
            for (int step = 0; step < 5; ++step) {
                const int c = rightwards ? step : 4 - step;
                QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(r + 1, c + 1));
                if (a[r][c] == u'1')
                    Key(Qt::Key_Space);
                if (step < 4)
                    Key(rightwards ? Qt::Key_Right : Qt::Key_Left);
            }
            Key(Qt::Key_Down);
        }
        QCOMPARE(Rows(7, 5), a);
        // The arrows stop at the edge of the window.
        QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(7, 5));
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(7, 5));
    }

    void keyboardDrawingWritesTheWorkedExample()
    {
        FocusGrid();
        const QStringList a = LetterA();
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (a[r][c] == u'1')
                    Key(Qt::Key_Space);
                Key(Qt::Key_Right);
            }
            for (int c = 0; c < 5; ++c)
                Key(Qt::Key_Left);
            Key(Qt::Key_Down);
        }
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        form->Edit1->setText("A");
        form->Button1->click();
        QFile golden(QStringLiteral(GOLDEN_DIR "/letter-A.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(OutputLines(), QString::fromUtf8(golden.readAll()).remove(u'\r').trimmed().split(u'\n'));
    }

    void theCursorStaysOnAShownLamp()
    {
        FocusGrid();
        for (int step = 0; step < 11; ++step) {
            Key(Qt::Key_Right);
            Key(Qt::Key_Down);
        }
        QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(7, 5));
        form->SpinEdit1->setText("3");
        form->SpinEdit2->setText("4");
        QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(4, 3));
        QVERIFY(Lamp(4, 3)->FocusRing());
        QVERIFY(!Lamp(7, 5)->FocusRing());
        // Clicking a lamp puts the cursor there.
        ClickLamp(2, 2);
        QCOMPARE(form->Cells().Cursor(), glyph::DotGrid::CellIndex(2, 2));
        form->Edit1->setFocus();
        QVERIFY(!Lamp(2, 2)->FocusRing());
    }

    void toolsChangeOnlyTheWindowAndUndoInOneStep()
    {
        FocusGrid();
        form->SpinEdit1->setText("3");
        form->SpinEdit2->setText("3");
        FocusGrid();
        Key(Qt::Key_Space); // (1, 1)
        form->SpinEdit1->setText("12");
        form->SpinEdit2->setText("12");
        ClickLamp(1, 12); // outside the 3 × 3 window below
        form->SpinEdit1->setText("3");
        form->SpinEdit2->setText("3");
        FocusGrid();
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            QStringList rows;
        } steps[] = {
            {Qt::Key_Right, Qt::ShiftModifier, {"010", "000", "000"}},
            {Qt::Key_Down, Qt::ShiftModifier, {"000", "010", "000"}},
            {Qt::Key_H, {}, {"000", "010", "000"}},
            {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {"000", "100", "000"}},
            {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {"000", "001", "000"}},
            {Qt::Key_H, {}, {"000", "100", "000"}},
            {Qt::Key_V, {}, {"000", "100", "000"}},
            {Qt::Key_R, {}, {"010", "000", "000"}},
            {Qt::Key_R, Qt::ShiftModifier, {"000", "100", "000"}},
            {Qt::Key_I, {}, {"111", "011", "111"}},
        };
        for (const auto& step : steps) {
            Key(step.key, step.modifiers);
            QCOMPARE(Rows(3, 3), step.rows);
            QVERIFY(form->Grid().Cell(1, 12));
        }
        // A non-square window takes no quarter turn, and the key says why.
        form->SpinEdit2->setText("4");
        for (const Qt::KeyboardModifiers modifiers :
            {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            // The message took the focus away with it.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            FocusGrid();
            QCOMPARE(Message([&] { Key(Qt::Key_R, modifiers); }),
                QString::fromUtf8("Forgatni csak négyzet alakú pontmátrixot lehet, ez most 3 × 4 pontos."));
        }
        QCOMPARE(Rows(3, 3), QStringList({"111", "011", "111"}));
        form->Tools().clearOutside->trigger();
        QVERIFY(!form->Grid().Cell(1, 12));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        FocusGrid();
        // Mirrors that changed nothing made no step.
        for (int undo = 0; undo < 9; ++undo)
            Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(3, 3), QStringList({"100", "000", "000"}));
        QVERIFY(form->Grid().Cell(1, 12));
    }

    // The contrast of two colours as the accessibility guidelines measure
    // it, from 1 to 21.
    static double Contrast(const QColor& one, const QColor& other)
    {
        const auto luminance = [](const QColor& colour) {
            const auto linear = [](double channel) {
                return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
        };
        const double lighter = std::max(luminance(one), luminance(other));
        const double darker = std::min(luminance(one), luminance(other));
        return (lighter + 0.05) / (darker + 0.05);
    }

    // The ring around the grid's cursor stands out at least 3:1 from the
    // box's background, the window's grey and black alike, all the way
    // round: along each of the four sides some pixel between the box and
    // the lamp's body does.
    void theFocusRingStandsOutOnBothBackgrounds()
    {
        FocusGrid();
        const LedLamp* lamp = Lamp(1, 1);
        QVERIFY(lamp->FocusRing());
        for (const bool dark : {false, true}) {
            if (dark)
                form->GroupBox5DblClick();
            const QRect around = lamp->geometry().adjusted(-2, -2, 2, 2);
            const QImage image = form->GroupBox5->grab(around).toImage();
            const double ratio = image.devicePixelRatio();
            const QColor background = image.pixelColor(0, 0);
            const int centre = image.width() / 2;
            // From the edge of the grab to where the lamp's body begins.
            const int ringEnd = static_cast<int>((2 + (LedLamp::Side - LedLamp::BodyDiameter) / 2.0) * ratio);
            const QPoint inwards[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const QPoint& step : inwards) {
                QPoint at(step.x() > 0 ? 0
                        : step.x() < 0 ? image.width() - 1
                                       : centre,
                    step.y() > 0       ? 0
                        : step.y() < 0 ? image.height() - 1
                                       : centre);
                double best = 1.0;
                for (int k = 0; k < ringEnd; ++k, at += step)
                    best = std::max(best, Contrast(image.pixelColor(at), background));
                QVERIFY2(best >= 3.0,
                    qPrintable(QStringLiteral("%1 background, side (%2, %3): %4")
                                   .arg(dark ? "black" : "grey")
                                   .arg(step.x())
                                   .arg(step.y())
                                   .arg(best)));
            }
        }
    }

    // An accent copied once goes onto a loaded letter with one key, adding
    // its dots and darkening none; one undo takes it off.
    void anAccentIsPastedOverALoadedLetter()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("...#.\n..#..\n"));
        form->Memo1->setPlainText(";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n");
        QCOMPARE(PressForMessage(form->Button4), QString());
        QCOMPARE(Rows(3, 5), QStringList({"01110", "10001", "10001"}));
        FocusGrid();
        Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Rows(3, 5), QStringList({"01110", "10101", "10001"}));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(3, 5), QStringList({"01110", "10001", "10001"}));
        // The grid's menu holds it, and the tools that work on the loaded
        // character and the font.
        QVERIFY(form->Tools().menu.contains(form->Tools().overlayPaste));
        QVERIFY(form->Tools().menu.contains(form->UpdateBlockAction));
        QVERIFY(form->Tools().menu.contains(form->ShowOverviewAction));
    }

    void undoInTheOutputBoxUndoesText()
    {
        ClickLamp(1, 1);
        form->Memo1->setFocus();
        QTest::keyClicks(form->Memo1, "abc");
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Memo1->toPlainText(), "");
        QVERIFY(form->Grid().Cell(1, 1));
        // The grid's undo is in the grid: it takes back the click, and a
        // walk's load is a step of its own.
        form->Button1->click();
        form->Button2->click();
        QCOMPARE(PressForMessage(form->Button4), QString());
        QVERIFY(form->Grid().Cell(1, 1));
        FocusGrid();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!form->Grid().Cell(1, 1));
        QCOMPARE(form->Walk().CurrentRecordLine(), 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form->Grid().Cell(1, 1));
        QCOMPARE(OutputLines().size(), 9);
    }

    void copyClearPasteBringsTheCharacterBack()
    {
        ClickLamp(1, 2);
        ClickLamp(3, 5);
        form->SpinEdit1->setText("12");
        ClickLamp(2, 12);
        form->SpinEdit1->setText("5");
        const QStringList drawn = Rows();
        FocusGrid();
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text().section("\r\n", 0, 2), ".#...\r\n.....\r\n....#");
        form->Button2->click();
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Rows(), drawn);

        // Cut darkens the window only; rows of 1 and 0 paste at the top left.
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Rows(3, 5), QStringList({"00000", "00000", "00000"}));
        QVERIFY(form->Grid().Cell(2, 12));
        QApplication::clipboard()->setText("11\n01\n");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Rows(3, 5), QStringList({"11000", "01000", "00000"}));

        // Text that is no character changes nothing and says so.
        QApplication::clipboard()->setText("mov a, b");
        const QString message = Message([this] { Key(Qt::Key_V, Qt::ControlModifier); });
        QCOMPARE(message, QString::fromUtf8("A vágólapon nincs beilleszthető karakter."));
        QCOMPARE(Rows(3, 5), QStringList({"11000", "01000", "00000"}));
    }

    void theMenuListsEveryToolWithItsKeysAndFits()
    {
        const QList<QAction*>& entries = form->Tools().menu;
        QVERIFY(!form->Tools().undo->isEnabled());
        ClickLamp(1, 1);
        QVERIFY(form->Tools().undo->isEnabled());
        QVERIFY(!form->Tools().redo->isEnabled());

        QMenu menu;
        menu.addActions(entries);
        menu.adjustSize();
        int tools = 0;
        for (QAction* action : entries) {
            if (action->isSeparator())
                continue;
            ++tools;
            const QString text = action->text() + QStringLiteral("    ") + action->shortcut().toString();
            QVERIFY2(QFontMetrics(menu.font()).horizontalAdvance(text) <= menu.actionGeometry(action).width(),
                qPrintable(action->text()));
        }
        QCOMPARE(tools, 23);
        // The keys draw only where the grid has the focus: H in the name box
        // is a letter.
        form->Edit1->setFocus();
        QTest::keyClicks(form->Edit1, "H");
        QCOMPARE(form->Edit1->text(), "H");
    }
};

QTEST_MAIN(DrawingTest)
#include "DrawingTest.moc"
