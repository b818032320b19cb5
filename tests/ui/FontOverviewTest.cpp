#include "overview/FontOverview.h"
#include "FormFixture.h"
#include "controls/CharacterPicture.h"
#include "controls/EditBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "dialogs/LongWork.h"
#include "dialogs/RewriteDialog.h"
#include "overview/FontModel.h"
#include "window/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QWheelEvent>

#include <functional>
#include <set>

// The output as a font: the overview window, the walk that shows where it
// is, a block updated in place, every block rewritten.
class FontOverviewTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Three blocks, A B C, each with a dot of its own: (1, 1), (1, 2), (1, 3).
    void WriteThree() const
    {
        for (int c = 1; c <= 3; ++c) {
            form->Button2->click();
            ClickLamp(1, c);
            form->Edit1->setText(QString(QChar(u'A' + c - 1)));
            form->Button1->click();
        }
        form->Button2->click();
    }

    QListView* List() const { return form->Overview()->Characters; }
    QModelIndex Row(int row) const { return List()->model()->index(row, 0); }

    void OpenOverview() const
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(form->Overview() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(form->Overview()));
    }

    void DoubleClickRow(int row) const
    {
        // The list lays its items out when it next gets round to it.
        List()->doItemsLayout();
        const QRect item = List()->visualRect(Row(row));
        QVERIFY(item.isValid());
        // A double-click as a user makes it: a click, then the second press.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, item.center());
    }

    // The lines the output box marks, first and last, or (-1, -1).
    std::pair<int, int> Marked() const
    {
        const QList<QTextEdit::ExtraSelection> marks = form->Memo1->extraSelections();
        if (marks.size() != 1)
            return {-1, -1};
        const QTextCursor& mark = marks.front().cursor;
        return {form->Memo1->document()->findBlock(mark.selectionStart()).blockNumber(),
            form->Memo1->document()->findBlock(mark.selectionEnd()).blockNumber()};
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    // Every pixel of a character's picture, at one and at two device
    // pixels a pixel, away from the corner, over a painter that had a pen,
    // a brush and smoothing of its own, which it keeps.
    void pictureIsExactToThePixel()
    {
        glyph::DotGrid::CellSet cells;
        for (const int index : {1, 2, 14, 27, 40, 41, 53, 77})
            cells.set(static_cast<std::size_t>(index - 1));
        const glyph::GridWindow window(5, 7);
        constexpr int DotSize = 3;
        const QPoint topLeft(4, 2);
        for (const int ratio : {1, 2}) {
            const QSize size = CharacterPicture::Size(window, DotSize) + QSize(6, 4);
            QImage image(size * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(Qt::red, 3));
                painter.setBrush(Qt::blue);
                CharacterPicture::Paint(painter, topLeft, cells, window, DotSize);
                QCOMPARE(painter.pen(), QPen(Qt::red, 3));
                QCOMPARE(painter.brush(), QBrush(Qt::blue));
                QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
            }
            const QRect picture(topLeft, CharacterPicture::Size(window, DotSize));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QPoint at(x / ratio, y / ratio);
                    QColor expected = Qt::white;
                    if (picture.contains(at)) {
                        const QPoint inside = at - topLeft;
                        const int pitch = DotSize + 1;
                        const bool gap = inside.x() % pitch == 0 || inside.y() % pitch == 0;
                        const int index = glyph::DotGrid::CellIndex(inside.y() / pitch + 1, inside.x() / pitch + 1);
                        expected = gap                                   ? QColor(0x40, 0x40, 0x40)
                            : cells[static_cast<std::size_t>(index - 1)] ? QColor(0x00, 0xFF, 0x00)
                                                                         : QColor(0x00, 0x00, 0x00);
                    }
                    QVERIFY2(image.pixelColor(x, y) == expected,
                        qPrintable(QStringLiteral("ratio %1, pixel %2, %3").arg(ratio).arg(x).arg(y)));
                }
            }
        }
    }

    void theOverviewFollowsTheOutput()
    {
        WriteThree();
        OpenOverview();
        QCOMPARE(List()->model()->rowCount(), 3);
        QCOMPARE(Row(1).data().toString(), "B");
        // Typed by hand: a record line, then a name used twice.
        QTextCursor end(form->Memo1->document());
        end.movePosition(QTextCursor::End);
        end.insertText(";CHAR [B]\n;EC:" + QString(36, u'P') + "\n");
        QCOMPARE(List()->model()->rowCount(), 4);
        QVERIFY(Row(1).data(Qt::ToolTipRole).toString().contains(QString::fromUtf8("több karakternél")));
        QVERIFY(!Row(0).data(Qt::ToolTipRole).toString().contains(QString::fromUtf8("több karakternél")));
        // A hand edit of a data line is told on its character.
        QTextCursor data(form->Memo1->document()->findBlockByNumber(2));
        data.movePosition(QTextCursor::EndOfBlock);
        data.movePosition(QTextCursor::PreviousCharacter);
        data.insertText("1");
        QVERIFY(Row(0).data(Qt::ToolTipRole).toString().contains(QString::fromUtf8("eltérnek")));
        form->Memo1->clear();
        QCOMPARE(List()->model()->rowCount(), 0);
        // Another comment sign finds other records.
        form->Memo1->setPlainText("#EC:" + QString(36, u'A') + "\n");
        QCOMPARE(List()->model()->rowCount(), 0);
        form->Edit2->setText("#");
        QCOMPARE(List()->model()->rowCount(), 1);
    }

    // A block of another size than most of the font is marked once all
    // are counted, and the mark follows the output's edits.
    void aBlockOfAnotherSizeIsMarked()
    {
        WriteThree();
        form->SpinEdit2->StepBy(1);
        ClickLamp(1, 1);
        form->Edit1->setText(QStringLiteral("D"));
        form->Button1->click();
        OpenOverview();
        const QString mark = QStringLiteral("A mérete 5 × 8, a betűkészlet nagyobb részéé 5 × 7");
        QTRY_VERIFY2(Row(3).data(Qt::ToolTipRole).toString().contains(mark),
            qPrintable(Row(3).data(Qt::ToolTipRole).toString()));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!Row(row).data(Qt::ToolTipRole).toString().contains(QStringLiteral("A mérete")));
        // Three more of 5 × 8, and 5 × 8 is the font's size: the first
        // three are the odd ones now.
        for (const char* name : {"E", "F", "G"}) {
            form->Edit1->setText(QString::fromUtf8(name));
            form->Button1->click();
        }
        QTRY_VERIFY(Row(0)
                        .data(Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("A mérete 5 × 7, a betűkészlet nagyobb részéé 5 × 8")));
        QVERIFY(!Row(3).data(Qt::ToolTipRole).toString().contains(QStringLiteral("A mérete")));
    }

    void choosingACharacterLoadsItAndTheWalkGoesOnFromThere()
    {
        WriteThree();
        OpenOverview();
        DoubleClickRow(1);
        QVERIFY(form->Grid().Cell(1, 2));
        QCOMPARE(form->Walk().CurrentRecordLine(), 10);
        QCOMPARE(Marked(), std::make_pair(9, 17));
        QCOMPARE(PressForMessage(form->Button4), QString());
        QVERIFY(form->Grid().Cell(1, 3));
        QCOMPARE(Marked(), std::make_pair(18, 26));
        // Enter chooses too.
        List()->setCurrentIndex(Row(0));
        QTest::keyClick(List(), Qt::Key_Return);
        QVERIFY(form->Grid().Cell(1, 1));
        QCOMPARE(form->Walk().CurrentRecordLine(), 1);
        // Escape closes the window.
        form->Overview()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->Overview()));
        QTest::keyClick(List(), Qt::Key_Escape);
        QVERIFY(!form->Overview()->isVisible());
    }

    // Typing in the list finds the name typed with its case first: with O
    // just loaded, O is O and not the o after it; Ő is not Ö; two letters
    // find a name of two.
    void typingFindsTheNameWithItsCase()
    {
        for (const char* name : {"O", "o", "Ö", "Ő", "S", "Sz"}) {
            form->Button2->click();
            ClickLamp(1, 1);
            form->Edit1->setText(QString::fromUtf8(name));
            form->Button1->click();
        }
        OpenOverview();
        DoubleClickRow(0);
        const struct {
            const char* typed;
            int row;
        } cases[] = {{"O", 0}, {"o", 1}, {"Ő", 3}, {"Ö", 2}, {"Sz", 5}, {"S", 4}};
        for (const auto& each : cases) {
            // Apart from the last, as a user pauses between two names.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            List()->setFocus();
            // Key by key with its text, as a keyboard layout of the letter
            // gives it: QTest knows keys of Latin-1 letters only.
            for (const QChar letter : QString::fromUtf8(each.typed)) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                QApplication::sendEvent(List(), &press);
            }
            QCOMPARE(List()->currentIndex().row(), each.row);
        }
    }

    // After the first, an accented letter takes four actions: the base
    // letter double-clicked in the overview, Ctrl+Shift+V, its name typed,
    // "KÉSZ".
    void anAccentedLetterIsMadeInFourActions()
    {
        WriteThree();
        QGuiApplication::clipboard()->setText(QStringLiteral("...#.\n"));
        OpenOverview();
        DoubleClickRow(0);
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->selectedText(), "A");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form->Grid().Cell(1, 1));
        QVERIFY(form->Grid().Cell(1, 4));
        // The overview tells whether the accent fell on the letter's dots.
        QVERIFY2(form->Overview()->Status->text().contains(QString::fromUtf8("egy pont sem")),
            qPrintable(form->Overview()->Status->text()));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8("Á"));
        form->Button1->click();
        const QStringList lines = OutputLines();
        QCOMPARE(
            lines.mid(lines.size() - 9, 2), QStringList({QString::fromUtf8(";CHAR [Á]"), ";EC:J" + QString(35, u'A')}));
    }

    void theWalkScrollsToWhatItLoadsAndMarksIt()
    {
        QString text;
        for (int line = 0; line < 300; ++line)
            text += QStringLiteral("; line %1\n").arg(line);
        text += ";CHAR [far]\n;EC:" + QString(36, u'P') + "\nRETLW B'11111'\n";
        form->Memo1->setPlainText(text);
        form->Memo1->verticalScrollBar()->setValue(0);
        const int caret = form->Memo1->textCursor().position();
        QCOMPARE(PressForMessage(form->Button4), QString());
        QCOMPARE(form->Walk().CurrentRecordLine(), 301);
        QCOMPARE(Marked(), std::make_pair(300, 302));
        QCOMPARE(form->Memo1->textCursor().position(), caret);
        QVERIFY(!form->Memo1->textCursor().hasSelection());
        const QTextBlock record = form->Memo1->document()->findBlockByNumber(301);
        QVERIFY(form->Memo1->viewport()->rect().contains(form->Memo1->cursorRect(QTextCursor(record)).center()));
        // The mark is no selection: copying all copies the text alone.
        form->Memo1->selectAll();
        form->Memo1->copy();
        QVERIFY(QApplication::clipboard()->text().startsWith("; line 0\r\n"));
    }

    // A long line in view is laid out whole each time it comes into view,
    // so the lines shown above a loaded record stop short of one.
    void theWalkKeepsALongLineAboveTheRecordOutOfView()
    {
        QString others;
        for (int line = 0; line < 300; ++line)
            others += QStringLiteral("; line %1\n").arg(line);
        form->Memo1->setPlainText(QString(MemoBox::LongParagraph + 1, u'x') + "\n;CHAR [r]\n;EC:" + QString(36, u'P')
            + "\nRETLW B'11111'\n" + others);
        form->Memo1->verticalScrollBar()->setValue(form->Memo1->verticalScrollBar()->maximum());
        QApplication::processEvents();

        QCOMPARE(PressForMessage(form->Button4), QString());
        QApplication::processEvents();
        const int viewTop = form->Memo1->cursorForPosition(QPoint(0, 0)).blockNumber();
        const int viewBottom
            = form->Memo1->cursorForPosition(QPoint(0, form->Memo1->viewport()->height() - 1)).blockNumber();
        QVERIFY2(viewTop == 1 && viewBottom >= 3,
            qPrintable(QStringLiteral("lines %1 to %2 in view").arg(viewTop).arg(viewBottom)));
    }

    void aBlockIsUpdatedInPlace()
    {
        WriteThree();
        OpenOverview();
        DoubleClickRow(1);
        // Back in the main window, with the caret in the output box.
        form->Overview()->close();
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        ClickLamp(7, 5);
        form->Memo1->setFocus();
        QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
        const QStringList lines = OutputLines();
        QCOMPARE(lines.size(), 27);
        QCOMPARE(lines[9], ";CHAR [B]");
        QCOMPARE(lines[17], "RETLW B'00001'");
        QCOMPARE(lines[7], "RETLW B'00000'");
        QCOMPARE(lines[25], "RETLW B'00000'");
        QCOMPARE(List()->model()->rowCount(), 3);
        // One undo in the output box takes it back.
        form->Memo1->undo();
        QCOMPARE(OutputLines()[17], "RETLW B'00000'");

        // Where the record has gone, nothing changes and a message says why.
        form->Memo1->setPlainText("nothing here");
        const QString message = Message([this] { form->UpdateBlockAction->trigger(); });
        QVERIFY(message.contains(QString::fromUtf8("törlődött vagy megváltozott")));
        QCOMPARE(OutputLines(), QStringList({"nothing here"}));
    }

    void everyBlockIsRewrittenForC()
    {
        ClickLamp(1, 1);
        form->Edit1->setText("A");
        form->Button1->click();
        QTextCursor end(form->Memo1->document());
        end.movePosition(QTextCursor::End);
        end.insertText("; the end\n");
        bool asked = false;
        Answering(
            [&asked] {
                auto* dialog = qobject_cast<RewriteDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return;
                asked = dialog->CommentSign->text() == ";";
                dialog->CommentSign->setText("//");
                dialog->DataLineStart->setText("0b");
                dialog->DataLineEnd->setText(",");
                dialog->accept();
            },
            [this] { form->RewriteBlocksAction->trigger(); });
        QVERIFY(asked);
        QCOMPARE(OutputLines(),
            QStringList({"//CHAR [A]", "//EC:I" + QString(35, u'A'), "0b10000,", "0b00000,", "0b00000,", "0b00000,",
                "0b00000,", "0b00000,", "0b00000,", "; the end"}));
        QCOMPARE(form->Edit2->text(), "//");
        QCOMPARE(form->Edit3->text(), "0b");
        QCOMPARE(form->Edit4->text(), ",");
        form->Button2->click();
        QCOMPARE(PressForMessage(form->Button4), QString());
        QVERIFY(form->Grid().Cell(1, 1));
        form->Memo1->undo();
        QCOMPARE(OutputLines().first(), ";CHAR [A]");
        // The texts the blocks were written with go back with them, and
        // come again with the redo.
        QCOMPARE(form->Edit2->text(), ";");
        QCOMPARE(form->Edit3->text(), "RETLW B'");
        QCOMPARE(form->Edit4->text(), "'");
        form->Memo1->redo();
        QCOMPARE(OutputLines().first(), "//CHAR [A]");
        QCOMPARE(form->Edit2->text(), "//");
        QCOMPARE(form->Edit3->text(), "0b");
        QCOMPARE(form->Edit4->text(), ",");
    }

    // Rewrites every block, the dialog filled in by fill, answering the
    // question that follows, if one comes, with the button starting with
    // answer; the question's default button must be expected. The
    // question, or empty.
    QString RewriteAnswering(
        const std::function<void(RewriteDialog&)>& fill, const QString& answer, const QString& expected)
    {
        QString question;
        QTimer answering;
        answering.setInterval(10);
        connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<RewriteDialog*>(modal)) {
                fill(*dialog);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                QCOMPARE(box->defaultButton()->text(), expected);
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().startsWith(answer))
                        button->click();
                }
            }
        });
        answering.start();
        form->RewriteBlocksAction->trigger();
        return question;
    }

    // Rewrites every block with "," after the bits, answering the question
    // about hand edits, if it comes, with the button starting with answer.
    // Whether it came.
    bool RewriteWithComma(const QString& answer)
    {
        return !RewriteAnswering([](RewriteDialog& dialog) { dialog.DataLineEnd->setText("',"); }, answer,
            QStringLiteral("Ezek maradjanak változatlanul"))
                    .isEmpty();
    }

    void handEditedBlocksAreRewrittenOnlyWhenAskedFor()
    {
        WriteThree();
        form->Button4->click();
        // Row 1 of B typed over by hand, in its data line.
        QTextCursor data(form->Memo1->document()->findBlockByNumber(11));
        data.movePosition(QTextCursor::EndOfBlock);
        data.movePosition(QTextCursor::PreviousCharacter);
        data.deletePreviousChar();
        data.insertText("1");
        const QString handEdited = OutputLines()[11];

        QVERIFY(RewriteWithComma(QStringLiteral("Ezek maradjanak")));
        QStringList lines = OutputLines();
        QCOMPARE(lines[2], "RETLW B'10000',");
        QCOMPARE(lines[11], handEdited);
        QCOMPARE(lines[20], "RETLW B'00100',");
        // One undo takes the whole rewrite back.
        form->Memo1->undo();
        form->Edit4->setText("'");
        QCOMPARE(OutputLines()[2], "RETLW B'10000'");
        // The loaded block is still the one written into.
        QCOMPARE(form->LoadedRecordLine(), 1);

        QVERIFY(RewriteWithComma(QStringLiteral("Ezeket is")));
        lines = OutputLines();
        QCOMPARE(lines[11], "RETLW B'01000',");
        QCOMPARE(form->LoadedRecordLine(), 1);
        // Stopped at the question, nothing changes.
        form->Memo1->undo();
        form->Edit4->setText("'");
        const QString before = form->Memo1->toPlainText();
        QVERIFY(RewriteWithComma(QString::fromUtf8("Mégse")));
        QCOMPARE(form->Memo1->toPlainText(), before);
    }

    void theOverviewZoomsAndItsSampleWrapsAtTheWindowsWidth()
    {
        WriteThree();
        // A character named with its code stands for its letter too.
        form->Button2->click();
        ClickLamp(2, 2);
        form->Edit1->setText("U+0044");
        form->Button1->click();
        OpenOverview();
        FontOverview* overview = form->Overview();
        QCOMPARE(overview->DotSize(), FontOverview::DefaultDotSize);
        List()->doItemsLayout();
        const int itemHeight = List()->visualRect(Row(0)).height();
        QTest::keyClick(overview, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(overview->DotSize(), FontOverview::DefaultDotSize - 1);
        QTest::keyClick(overview, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(overview, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(overview->DotSize(), FontOverview::DefaultDotSize + 1);
        const QPoint at = List()->viewport()->rect().center();
        QWheelEvent up(at, List()->viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(List()->viewport(), &up);
        QCOMPARE(overview->DotSize(), FontOverview::DefaultDotSize + 2);
        overview->Zoom(100);
        QCOMPARE(overview->DotSize(), FontOverview::MaximumDotSize);
        List()->doItemsLayout();
        QVERIFY(List()->visualRect(Row(0)).height() > itemHeight);
        overview->Zoom(-100);
        QCOMPARE(overview->DotSize(), FontOverview::MinimumDotSize);
        overview->Zoom(FontOverview::DefaultDotSize - FontOverview::MinimumDotSize);

        overview->Sample->setText(QString("ABCDx").repeated(12));
        const int width = overview->SamplePicture->width();
        const std::vector<FontOverview::SamplePlace> places = overview->SampleLayout(width);
        QCOMPARE(places.size(), std::size_t{60});
        std::set<int> lines;
        for (const FontOverview::SamplePlace& place : places) {
            QVERIFY(place.box.left() >= 0 && place.box.right() < width);
            lines.insert(place.box.bottom());
        }
        QVERIFY(lines.size() > 1);
        QCOMPARE(places[0].character, 0);
        QCOMPARE(places[3].character, 3);
        QCOMPARE(places[4].character, -1);
        // Each character takes its own width and one blank column.
        QCOMPARE(places[1].box.left() - places[0].box.left(), (5 + 1) * (FontOverview::DefaultDotSize + 1));
        // The first lines of the text are on screen, the list not pushed out.
        QVERIFY(overview->SamplePicture->height() > places[0].box.bottom());
        QVERIFY(List()->height() > 0);
    }

    void theLoadedCharacterIsMarkedAndSoIsItsUnwrittenChange()
    {
        WriteThree();
        OpenOverview();
        const auto told = [this](int row) { return Row(row).data(Qt::AccessibleDescriptionRole).toString(); };
        QVERIFY(!told(1).contains(QString::fromUtf8("betöltve")));
        form->Button4->click();
        form->Button4->click();
        QCOMPARE(told(1), QString::fromUtf8("B: betöltve a rácsba"));
        QVERIFY(!told(0).contains(QString::fromUtf8("betöltve")));
        ClickLamp(3, 3);
        QVERIFY(told(1).contains(QString::fromUtf8("nem beírt változással")));
        // Written with Ctrl+Return, the mark of the change goes.
        form->UpdateBlockAction->trigger();
        QCOMPARE(told(1), QString::fromUtf8("B: betöltve a rácsba"));
    }

    void theOverviewOpensBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("clear");
        QTest::newRow("a wide screen") << QRect(0, 0, 1920, 1040) << QRect(288, 478, 562, 368) << true;
        QTest::newRow("main at the right edge") << QRect(0, 0, 1280, 1000) << QRect(700, 100, 562, 368) << true;
        // 1280 × 1024 at a pixel ratio of 2: no side has room for all of
        // it; it covers some of the output box, none of the grid.
        QTest::newRow("1280 x 1024 at ratio 2")
            << QRect(0, 0, 640, 512) << QRect(QPoint(78, 144), QSize(562, 368)) << false;
    }

    void theOverviewOpensBesideTheMainWindow()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, main);
        QFETCH(bool, clear);
        const QMargins margins(1, 30, 1, 1);
        const Wish wish{.wanted = QSize(640, 560), .smallest = QSize(300, 260)};
        const QRect placed = BesideFrame(available, main, wish, margins);
        QVERIFY2(available.contains(placed),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(placed.x())
                           .arg(placed.y())
                           .arg(placed.width())
                           .arg(placed.height())));
        QVERIFY(placed.width() >= 300 + 2 && placed.height() >= 260 + 31);
        if (clear) {
            QVERIFY(!placed.intersects(main));
        } else {
            // The grid is the main window's left 230 pixels.
            QVERIFY(!placed.intersects(QRect(main.topLeft(), QSize(230, main.height()))));
            QCOMPARE(placed.size(), wish.smallest.grownBy(margins));
        }
    }

    // Rewrites every block moved right and down, at size when one is given,
    // answering a question, if one comes, with the button starting with
    // answer. The question, or empty.
    QString MoveFont(int right, int down, std::optional<std::pair<int, int>> size, const QString& answer)
    {
        return RewriteAnswering(
            [&](RewriteDialog& dialog) {
                QVERIFY(!dialog.NewWidth->isEnabled());
                dialog.NewSize->setChecked(size.has_value());
                if (size) {
                    dialog.NewWidth->setValue(size->first);
                    dialog.NewHeight->setValue(size->second);
                }
                dialog.Right->setValue(right);
                dialog.Down->setValue(down);
            },
            answer, QString::fromUtf8("Mégse"));
    }

    void theWholeFontMovesAndTakesANewSizeInOneStep()
    {
        WriteThree();
        const QString before = form->Memo1->toPlainText();
        form->Button4->click();
        form->Button4->click();
        QCOMPARE(MoveFont(1, 1, std::pair{8, 8}, {}), QString());
        const QStringList lines = OutputLines();
        QCOMPARE(lines.size(), 3 * (2 + 8));
        QCOMPARE(lines.mid(0, 4),
            QStringList({";CHAR [A]", ";EC:AAAE" + QString(32, u'A'), "RETLW B'00000000'", "RETLW B'01000000'"}));
        QCOMPARE(lines[13], "RETLW B'00100000'");
        // The loaded character moved with its block, and what comes next is
        // drawn at the new size.
        QVERIFY(form->Grid().Cell(2, 3));
        QVERIFY(!form->Grid().Cell(1, 2));
        QCOMPARE(form->LoadedRecordLine(), 11);
        QCOMPARE(form->SpinEdit1->text(), "8");
        QCOMPARE(form->SpinEdit2->text(), "8");
        form->Memo1->undo();
        QCOMPARE(form->Memo1->toPlainText(), before);
        // The matrix size goes back with the blocks.
        QCOMPARE(form->SpinEdit1->text(), "5");
        QCOMPARE(form->SpinEdit2->text(), "7");

        // Dots pushed off the grid are told of first; "Mégse" keeps the font.
        const QString question = MoveFont(11, 0, std::nullopt, QString::fromUtf8("Mégse"));
        QVERIFY2(question.contains(QString::fromUtf8("2 karakter 2 pontját")), qPrintable(question));
        QVERIFY(question.contains(QString::fromUtf8("„B”, „C”")));
        QCOMPARE(form->Memo1->toPlainText(), before);
        QVERIFY(!MoveFont(11, 0, std::nullopt, QString::fromUtf8("Átírás")).isEmpty());
        QCOMPARE(OutputLines()[1], ";EC:" + QString(2, u'A') + "B" + QString(33, u'A'));
        QCOMPARE(OutputLines()[10], ";EC:" + QString(36, u'A'));
    }

    void aRewriteStoppedOnItsWayChangesNothing()
    {
        QString text;
        for (int k = 0; k < 5000; ++k)
            text += ";CHAR [" + QString::number(k) + "]\n;EC:" + QString(36, u'A') + "\nRETLW B'00000'\n";
        form->Memo1->setPlainText(text);
        ProgressShownAfterMs = 0;
        const auto restore = qScopeGuard([] { ProgressShownAfterMs = 500; });
        bool stopped = false;
        QTimer stopping;
        connect(&stopping, &QTimer::timeout, [this, &stopped] {
            if (auto* dialog = qobject_cast<RewriteDialog*>(QApplication::activeModalWidget())) {
                dialog->DataLineEnd->setText("',");
                dialog->accept();
            } else if (auto* progress = form->findChild<QProgressDialog*>()) {
                QCOMPARE(progress->findChild<QPushButton*>()->text(), QString::fromUtf8("Mégse"));
                progress->cancel();
                stopped = true;
            }
        });
        stopping.start(0);
        form->RewriteBlocksAction->trigger();
        QVERIFY(stopped);
        QCOMPARE(form->Memo1->toPlainText(), text);
        QCOMPARE(form->Edit4->text(), "'");
    }
};

QTEST_MAIN(FontOverviewTest)
#include "FontOverviewTest.moc"
