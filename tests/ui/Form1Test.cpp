/*
 * Drives the main window through its own controls and checks what a user would see: texts,
 * geometry, output lines, lamps and message boxes. Each test gets a fresh window in form, sets the
 * edit boxes or the clipboard, presses buttons or sends keys, then reads the result back through
 * OutputLines, ShownLamps, Walk or Grid. The clipboard outlives the window, so a test that pastes
 * fills it first. A button press that may raise a modal box goes through PressForMessage, which
 * answers the box from a timer; a plain click would wait there for a user.
 */
#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"

#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextCursor>

// QObject has to stay the first base, since moc requires it there. QtTest runs the private slots
// in the order they are declared; helpers belong in the plain private section, or they would be
// run as tests.
class Form1Test : public QObject, FormFixture {
    Q_OBJECT

private:
    // What Button1 writes for a 5 by 7 character with no name and no lamp lit: two header lines
    // and seven rows, nine lines in all. A row is Edit3's text, one digit for each column and
    // Edit4's text, so the defaults give RETLW B' + 00000 + '. Tests that change those boxes must
    // spell out their own lines.
    static QStringList EmptyBlock()
    {
        QStringList block = {";CHAR []", ";EC:" + QString(36, u'A')};
        for (int r = 0; r < 7; ++r)
            block << "RETLW B'00000'";
        return block;
    }

private slots:
    // QtTest calls this before each test function, and again before each row of a data-driven one,
    // so a test may leave its window in any state.
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void startsWithItsDefaults()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Kestrano - Morvale (H) v0.7"));
        QCOMPARE(form->SpinEdit1->Value(), 5);
        QCOMPARE(form->SpinEdit2->Value(), 7);
        QCOMPARE(form->Edit2->text(), ";");
        QCOMPARE(form->Edit3->text(), "RETLW B'");
        QCOMPARE(form->Edit4->text(), "'");
        QCOMPARE(form->Edit1->text(), "");
        QCOMPARE(form->Memo1->toPlainText(), "");
        QCOMPARE(ShownLamps(), 35);
        // The machines that build this have fonts-wine.
        if (form->devicePixelRatio() == 1 && QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf"))
            QCOMPARE(QFontInfo(form->Button1->font()).family(), "MS Sans Serif");
    }

    void controlsStandWhereDesigned()
    {
        // Positions are relative to the parent in the second column, not to the window: Edit4 at x
        // 160 inside GroupBox3 at x 296 stands at 456 in the window.
        const struct {
            QWidget* control;
            QWidget* parent;
            QRect geometry;
            const char* text;
        } controls[] = {
            {form->GroupBox1, form.get(), {8, 0, 113, 49}, "Pontmátrix típus"},
            {form->SpinEdit1, form->GroupBox1, {8, 16, 41, 22}, "5"},
            {form->Label1, form->GroupBox1, {50, 16, 8, 20}, "*"},
            {form->SpinEdit2, form->GroupBox1, {60, 16, 41, 22}, "7"},
            {form->Button1, form.get(), {8, 283, 75, 22}, "KÉSZ"},
            {form->Button2, form.get(), {8, 307, 75, 22}, "TÖRLÉS"},
            {form->GroupBox2, form.get(), {128, 0, 89, 49}, "Megjegyzés jel"},
            {form->Edit2, form->GroupBox2, {8, 16, 65, 21}, ";"},
            {form->GroupBox3, form.get(), {296, 280, 257, 49}, "Adatsor"},
            {form->Label3, form->GroupBox3, {8, 22, 36, 13}, "Kezdet:"},
            {form->Edit3, form->GroupBox3, {48, 16, 81, 21}, "RETLW B'"},
            {form->Label4, form->GroupBox3, {136, 22, 22, 13}, "Vég:"},
            {form->Edit4, form->GroupBox3, {160, 16, 81, 21}, "'"},
            {form->GroupBox4, form.get(), {224, 0, 329, 273}, "Generált kód:"},
            {form->Memo1, form->GroupBox4, {8, 16, 313, 249}, ""},
            {form->GroupBox5, form.get(), {8, 56, 209, 217}, "Karaktertérkép (dupla-klikk: színváltás)"},
            {form->GroupBox6, form.get(), {168, 280, 121, 49}, "Karakter neve"},
            {form->Edit1, form->GroupBox6, {8, 16, 105, 21}, ""},
            {form->Button3, form.get(), {88, 283, 75, 22}, "ELÔZÔ"},
            {form->Button4, form.get(), {88, 307, 75, 22}, "KÖVETKEZÔ"},
        };
        for (const auto& each : controls) {
            const QString name = each.control->objectName();
            // Looking the control up by its object name ties the name to the member; a missing
            // name, or one that another widget bears first, fails here.
            QVERIFY2(form->findChild<QWidget*>(name) == each.control, qPrintable(name));
            QCOMPARE(each.control->parentWidget(), each.parent);
            QCOMPARE(each.control->geometry(), each.geometry);
            const QString text = QString::fromUtf8(each.text);
            // The text is read through whichever base class fits. Memo1 fits none of these, so its
            // text column goes uncompared here; the test of the defaults covers it.
            if (auto* box = qobject_cast<QGroupBox*>(each.control))
                QCOMPARE(box->title(), text);
            else if (auto* button = qobject_cast<QPushButton*>(each.control))
                QCOMPARE(button->text(), text);
            else if (auto* label = qobject_cast<QLabel*>(each.control))
                QCOMPARE(label->text(), text);
            else if (auto* edit = qobject_cast<QLineEdit*>(each.control))
                QCOMPARE(edit->text(), text);
        }
        QVERIFY(form->Label1->font().bold());
    }

    void everyTextFitsItsControl()
    {
        for (auto* label : form->findChildren<QLabel*>()) {
            // This label's star is painted rather than set in type, so font metrics say nothing
            // about it. Its own test measures the pixels.
            if (label == form->Label1)
                continue;
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
            QVERIFY2(metrics.height() <= label->height(), qPrintable(label->text()));
        }
        for (auto* button : form->findChildren<QPushButton*>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            // The style tells how much room its frame and margins leave for the caption, which is
            // less than the button's full width.
            const QRect content = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) <= content.width(),
                qPrintable(button->text()));
        }
        for (auto* box : form->findChildren<GroupBox*>()) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            // The style derives the label rectangle from the option, and initFrom fills in only
            // the general widget state, so the title has to be put in by hand.
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label
                = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            // QRect::right() is the last column inside the rectangle, hence the strict comparison:
            // in a box 113 wide the title may reach column 112.
            QVERIFY2(label.right() < box->width(), qPrintable(box->title()));
            QVERIFY2(
                QFontMetrics(box->font()).horizontalAdvance(box->title()) <= label.width(), qPrintable(box->title()));
        }
    }

    void cannotBeResizedOrMaximised()
    {
        QCOMPARE(form->size(), QSize(560, 337));
        QCOMPARE(form->minimumSize(), QSize(560, 337));
        QCOMPARE(form->maximumSize(), QSize(560, 337));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Asks for it from code, which a missing title bar button does not prevent. The events are
        // then processed so that a late resize would show before the size is read.
        form->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(form->size(), QSize(560, 337));
    }

    // QtTest pairs this with the test of the same name, and the column names must match those in
    // QFETCH. The designed place is (288, 478). A window that would overhang is moved back to the
    // edge: 768 - 337 = 431, 40 + 688 - 337 = 391, and 700 - 560 = 140 across. When the window is
    // larger than the area, the area's own top left corner wins, so the title bar stays reachable.
    void placedWhereDesignedWhenItFits_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QPoint(288, 478);
        QTest::newRow("1366 x 768 lifts it") << QRect(0, 0, 1366, 768) << QPoint(288, 431);
        QTest::newRow("panel above and below") << QRect(0, 40, 1366, 688) << QPoint(288, 391);
        QTest::newRow("narrow screen") << QRect(0, 0, 700, 1000) << QPoint(140, 478);
        QTest::newRow("screen smaller than the window") << QRect(10, 20, 400, 300) << QPoint(10, 20);
    }

    void placedWhereDesignedWhenItFits()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        // The function is static and takes the area as an argument, so the result does not depend
        // on the screen the tests run on.
        QCOMPARE(TForm1::PlacedTopLeft(available, QSize(560, 337)), topLeft);
    }

    void tabVisitsTheControlsInOrder()
    {
        // The first control is listed again at the end to show that the order closes into a ring:
        // twelve stops, twelve presses of Tab. Memo1 is among them, so it must pass Tab on instead
        // of typing it.
        const QWidget* expected[]
            = {form->SpinEdit1, form->SpinEdit2, form->Button1, form->Button2, form->Edit2, form->Edit3, form->Edit4,
                form->Memo1, form->GroupBox5, form->Edit1, form->Button3, form->Button4, form->SpinEdit1};
        form->activateWindow();
        // Until the window is active, QApplication::focusWidget() may be null, and the first key
        // would have no receiver.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->SpinEdit1->setFocus();
        for (std::size_t i = 1; i < std::size(expected); ++i) {
            // The key goes to whatever holds the focus now, so a control that swallows Tab fails
            // at its own step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected[i]);
        }
    }

    void doneAtOnceAppendsAnEmptyBlock()
    {
        form->Button1->click();
        QCOMPARE(OutputLines(), EmptyBlock());
    }

    void doneGoesToTheEndWhereverTheCaretIs()
    {
        // The text has no final break, so the block must also begin on a line of its own and not
        // run on from "last".
        form->Memo1->setPlainText("first\nlast");
        form->Memo1->moveCursor(QTextCursor::Start);
        form->Button1->click();
        const QStringList lines = OutputLines();
        QCOMPARE(lines.mid(0, 2), QStringList({"first", "last"}));
        QCOMPARE(lines.mid(2), EmptyBlock());
    }

    // Changes all the inputs after the window is up, to catch a value kept from the start. Width
    // and height 3 give three rows of three digits, while the EC line keeps its 36 letters
    // whatever the size. The name lies outside Latin-1, so a narrowing conversion would show.
    void doneReadsTheEditBoxesAfresh()
    {
        form->Edit2->setText("#");
        form->Edit3->setText(" DB ");
        form->Edit4->setText("");
        form->Edit1->setText("Ő");
        form->SpinEdit1->setText("3");
        form->SpinEdit2->setText("3");
        form->Button1->click();
        QCOMPARE(
            OutputLines(), QStringList({"#CHAR [Ő]", "#EC:" + QString(36, u'A'), " DB 000", " DB 000", " DB 000"}));
    }

    void doneScrollsTheNewBlockIntoView()
    {
        form->Memo1->setPlainText(QString("line\n").repeated(200));
        form->Memo1->verticalScrollBar()->setValue(0);
        form->Button1->click();
        QCoreApplication::processEvents();
        const QScrollBar* scrollBar = form->Memo1->verticalScrollBar();
        // Without this check, a box with nothing to scroll would pass the next comparison as 0
        // equal to 0.
        QVERIFY(scrollBar->maximum() > 0);
        QCOMPARE(scrollBar->value(), scrollBar->maximum());
    }

    void oneUndoTakesBackAWholeBlock()
    {
        form->Edit1->setText("A");
        form->Button1->click();
        form->Edit1->setText("B");
        form->Button1->click();
        // Two blocks of nine lines. A single Ctrl+Z must then take away nine of them, so the whole
        // append has to be one undo step.
        QCOMPARE(OutputLines().size(), 18);
        form->Memo1->setFocus();
        QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QStringList first = EmptyBlock();
        first[0] = ";CHAR [A]";
        QCOMPARE(OutputLines(), first);
        // The walk reads the output as it now is.
        QCOMPARE(PressForMessage(form->Button4), QString());
        // Lines count from zero: the CHAR line is 0 and the EC line is 1. The position is that of
        // the EC line.
        QCOMPARE(form->Walk().CurrentRecordLine(), 1);
        QCOMPARE(PressForMessage(form->Button4), QString::fromUtf8("Végére értél."));
        QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(OutputLines(), QStringList());
        QCOMPARE(PressForMessage(form->Button3), QString::fromUtf8("Elejére értél."));
    }

    void copiedOutputHasCrLfBreaks()
    {
        form->Button1->click();
        form->Memo1->selectAll();
        form->Memo1->copy();
        QCOMPARE(QApplication::clipboard()->text(), EmptyBlock().join("\r\n") + "\r\n");

        // Everything else reaches the clipboard as it stands.
        form->Memo1->setPlainText("A\u00A0B\t\u00AD\nC");
        // Qt's usual plain text export turns a no-break space into an ordinary one, so the box
        // needs its own way of copying for this character to survive.
        form->Memo1->selectAll();
        form->Memo1->copy();
        QCOMPARE(QApplication::clipboard()->text(), "A\u00A0B\t\u00AD\r\nC");
    }

    void pastedBreaksOfEveryKindMakeLines()
    {
        QApplication::clipboard()->setText("a\r\nb\nc\rd\u2028e\u2029f\r\n");
        form->Memo1->paste();
        // Six breaks, with each CR LF pair counted once, make seven blocks, the last one empty.
        // Blocks are counted because U+2028 could stay inside a block as a soft break and still
        // read as a newline in the plain text, which the next line alone would not notice.
        QCOMPARE(form->Memo1->document()->blockCount(), 7);
        QCOMPARE(OutputLines(), QStringList({"a", "b", "c", "d", "e", "f"}));
    }

    void walkMessagesComeInABox()
    {
        QCOMPARE(PressForMessage(form->Button3), QString::fromUtf8("Elejére értél."));
        QCOMPARE(PressForMessage(form->Button4), QString::fromUtf8("Végére értél."));
        form->Button1->click();
        // An empty string means that no box came up: the step found a record.
        QCOMPARE(PressForMessage(form->Button4), QString());
        QCOMPARE(form->Walk().CurrentRecordLine(), 1);
    }

    void walkOverPastedLfTextAndAWrappedLine()
    {
        // The first line is far wider than the box and shows over many rows,
        // yet counts as one line.
        const QString text
            = QString(600, u'x') + "\n;CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW\n;EC:P\n";
        QApplication::clipboard()->setText(text);
        form->Memo1->paste();
        // Makes sure that the long line really wraps; otherwise the line numbers below would prove
        // nothing about rows against lines.
        QVERIFY(form->Memo1->document()->firstBlock().layout()->lineCount() > 1);
        QCOMPARE(PressForMessage(form->Button4), QString());
        QCOMPARE(form->Walk().CurrentRecordLine(), 2);
        // Two lit cells show that the step loaded the record into the grid and did not merely move
        // the position.
        QVERIFY(form->Grid().Cell(1, 2));
        QVERIFY(form->Grid().Cell(4, 5));
        QCOMPARE(PressForMessage(form->Button4), QString());
        // The RETLW line is passed over, and an EC line with a single letter still counts as a
        // record.
        QCOMPARE(form->Walk().CurrentRecordLine(), 4);
        QCOMPARE(PressForMessage(form->Button4), QString::fromUtf8("Végére értél."));
    }

    // Either way the block starts on the second line: a missing break is added, and one already
    // there is not doubled, which would leave a blank line between.
    void appendEndsALastLineWithoutBreak()
    {
        form->Memo1->setPlainText("no break");
        form->Button1->click();
        QCOMPARE(OutputLines().mid(0, 2), QStringList({"no break", ";CHAR []"}));
        form->Memo1->setPlainText("break\n");
        form->Button1->click();
        QCOMPARE(OutputLines().mid(0, 2), QStringList({"break", ";CHAR []"}));
    }

    void editBoxesKeepTheFirstLineOfAPaste()
    {
        // Pairs of pasted text and what the box keeps. The text is cut at its first break of
        // whatever kind, so a leading break leaves nothing. U+FDD0 and U+FDD1, which Qt's text
        // documents use as frame markers, are dropped, while a tab and other control characters
        // stay.
        const std::pair<QString, QString> cases[] = {
            {"AB\nCD", "AB"},
            {"AB\r\nCD", "AB"},
            {"AB\rCD", "AB"},
            {"AB\u2029CD", "AB"},
            {"AB\u2028CD", "AB"},
            {"\nAB", ""},
            {"A\uFDD0B\uFDD1", "AB"},
            {"A\tB\x01", "A\tB\x01"},
        };
        for (const auto& [pasted, kept] : cases) {
            // Paste inserts at the caret, so what the previous case left would otherwise mix into
            // this one.
            form->Edit1->clear();
            QApplication::clipboard()->setText(pasted);
            form->Edit1->paste();
            QCOMPARE(form->Edit1->text(), kept);
        }
        // What stood after the caret stays.
        form->Edit1->setText("abc");
        // With the caret after "a", only the "X" goes in: the marker is dropped and the rest cut
        // off. The caret ends behind the inserted text, at 2.
        form->Edit1->setCursorPosition(1);
        QApplication::clipboard()->setText("X\uFDD0\nY");
        form->Edit1->paste();
        QCOMPARE(form->Edit1->text(), "aXbc");
        QCOMPARE(form->Edit1->cursorPosition(), 2);
    }

    void longParagraphWrapsAnywhere()
    {
        QCOMPARE(form->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // One character over the limit, in the second paragraph, switches the whole box: the wrap
        // mode belongs to the widget, not to a paragraph.
        form->Memo1->setPlainText("short\n" + QString(MemoBox::LongParagraph + 1, u'x'));
        QCOMPARE(form->Memo1->wordWrapMode(), QTextOption::WrapAnywhere);
        form->Memo1->setPlainText("short");
        QCOMPARE(form->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

        // Taking the long paragraph away wraps at words again, however
        // much text stays.
        form->Memo1->setPlainText(
            QString("word\n").repeated(MemoBox::LongParagraph) + QString(MemoBox::LongParagraph + 1, u'x'));
        QCOMPARE(form->Memo1->wordWrapMode(), QTextOption::WrapAnywhere);
        // Selecting the last block takes the separator before it along. What remains is five times
        // LongParagraph characters less that break, but in paragraphs of four, so the mode must
        // follow the longest paragraph and not the total. Removal through a cursor also shows that
        // edits count, not only setPlainText.
        QTextCursor cursor(form->Memo1->document()->lastBlock());
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.removeSelectedText();
        QCOMPARE(form->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    void standardMenusSpeakHungarian()
    {
        for (QWidget* box : std::initializer_list<QWidget*>{form->Memo1, form->Edit1, form->SpinEdit1}) {
            // createStandardContextMenu hands the menu over to the caller, so it is freed at the
            // end of each round.
            std::unique_ptr<QMenu> menu;
            if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
                menu.reset(memo->createStandardContextMenu());
            else
                menu.reset(qobject_cast<QLineEdit*>(box)->createStandardContextMenu());
            QStringList texts;
            // An action's text may carry its shortcut after a tab and an & before the mnemonic
            // letter; both are stripped so that only the words are compared.
            for (const QAction* action : menu->actions())
                texts << action->text().section(u'\t', 0, 0).remove(u'&');
            QVERIFY2(texts.contains(QString::fromUtf8("Visszavonás")), qPrintable(texts.join(", ")));
            QVERIFY2(texts.contains(QString::fromUtf8("Beillesztés")), qPrintable(texts.join(", ")));
            QVERIFY2(texts.contains(QString::fromUtf8("Összes kijelölése")), qPrintable(texts.join(", ")));
            QVERIFY2(!texts.contains("Select All"), qPrintable(texts.join(", ")));
        }
    }

    // Drawn, not set in type: it is judged by its ink.
    void theStarStandsOutBetweenTheFields()
    {
        const QImage picture = form->Label1->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // The bottom left pixel serves as the background, which holds because the star sits in the
        // upper half.
        const QColor background = picture.pixelColor(0, picture.height() - 1);
        QRect ink;
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == background)
                    continue;
                // Uniting with single pixels grows the rectangle to the bounds of the ink; a null
                // rectangle united with a pixel gives just that pixel. Sizes are in device pixels,
                // hence the factor ratio in the checks below, and its square where an area is
                // meant.
                ink |= QRect(x, y, 1, 1);
                dark += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        // As tall and as wide as a bold 16-pixel star, filling the label's
        // width, in the upper half of the line beside the fields' digits.
        QVERIFY2(ink.width() >= 7 * ratio && ink.height() >= 7 * ratio,
            qPrintable(QStringLiteral("%1 × %2").arg(ink.width()).arg(ink.height())));
        QVERIFY(ink.height() <= 10 * ratio);
        QVERIFY(ink.center().y() < picture.height() / 2);
        QVERIFY(std::abs(ink.center().x() - picture.width() / 2) <= ratio);
        // Bold: strokes a pixel and more thick leave a solid core.
        QVERIFY2(dark >= 12 * ratio * ratio, qPrintable(QString::number(dark)));
    }

    void groupBoxFramesRunThroughTheirTitles()
    {
        for (auto* box : form->findChildren<GroupBox*>()) {
            const QImage picture = box->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            // Down the right edge, past the title, the first pixel unlike the
            // box's background is the frame's top line.
            const int x = qRound((box->width() - 3) * ratio);
            // Halfway down, three pixels in from the right edge, lies bare background, clear of
            // both the frame's side and the controls.
            const QColor background = picture.pixelColor(x, picture.height() / 2);
            int line = -1;
            for (int y = 0; y < picture.height() && line < 0; ++y)
                line = picture.pixelColor(x, y) != background ? y : -1;
            // Still -1 when the column has one colour from top to bottom, that is, when no frame
            // was drawn.
            QVERIFY2(line >= 0, qPrintable(box->objectName()));
            const qreal frameTop = line / ratio;
            // It runs through the title's middle, above every control in the box.
            QVERIFY2(std::abs(frameTop - box->fontMetrics().height() / 2.0) <= 1.0, qPrintable(box->objectName()));
            for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(frameTop < child->y(), qPrintable(child->objectName()));
            // The title breaks the line.
            const int titleMiddle = qRound((8 + 2 + box->fontMetrics().horizontalAdvance(box->title()) / 2.0) * ratio);
            // At the same height, the pixel amid the title must not have the frame's colour. A box
            // without a title has no gap to show, so it is let off.
            QVERIFY(picture.pixelColor(titleMiddle, line) != picture.pixelColor(x, line) || box->title().isEmpty());
        }
    }

    // It comes after the first frame, which does without it.
    void theWindowHasTheProgramsIcon()
    {
        // Keeps the event loop turning until the icon arrives or the time runs out; a plain
        // QVERIFY could look too early.
        QTRY_VERIFY(!form->windowIcon().isNull());
        // A ratio of 1.0 keeps the picture at 64 pixels on any screen, so the fixed coordinates
        // below hold. Neighbouring lamps are six pixels apart, which puts the fifth column at 20 +
        // 4 × 6 = 44.
        const QImage icon = form->windowIcon().pixmap(QSize(64, 64), 1.0).toImage();
        QVERIFY(!icon.isNull());
        // The top left lamp of the "P" is lit, the one right of it too; the
        // top right one is dark.
        QCOMPARE(icon.pixelColor(20, 14), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(icon.pixelColor(26, 14), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(icon.pixelColor(44, 14), QColor(0x2E, 0x2E, 0x2E));
    }

    void typingIntoTheWidthRefreshesAtEachKeystroke()
    {
        form->SpinEdit1->selectAll();
        QTest::keyClick(form->SpinEdit1, Qt::Key_Backspace);
        QCOMPARE(form->SpinEdit1->text(), "");
        // An empty field shows three columns, the fewest, and does not blank the map.
        QCOMPARE(ShownLamps(), 3 * 7);
        QTest::keyClicks(form->SpinEdit1, "4");
        QCOMPARE(ShownLamps(), 4 * 7);
        QTest::keyClicks(form->SpinEdit1, "0");
        // The field keeps the 40 as typed, while the map stops at twelve columns: the limit
        // applies to the lamps, not to the value.
        QCOMPARE(form->SpinEdit1->Value(), 40);
        QCOMPARE(ShownLamps(), 12 * 7);
    }
};

// Supplies main() with a QApplication and runs the class. The moc output has to be included after
// the class, because a class with Q_OBJECT in a .cpp file gets its meta-object code there.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
