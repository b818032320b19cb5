#include "block/CodeBlock.h"
#include "controls/MemoBox.h"
#include "window/MemoOutputLines.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <random>

// Seeded random editing of the real output box, as a user and the buttons
// edit it, each step followed by a comparison of the box's lines as the
// core sees them with the document's own paragraphs.
class MemoMirrorTest : public QObject {
    Q_OBJECT

private:
    // The seed is fixed, so one build draws the same steps on every run and the step number in a
    // failure message can be reached again.
    std::mt19937 random{20261214};

    // Both ends can be drawn: Pick(0, 3) == 0 holds one time in four.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // maxLength counts pieces, not characters: thirty pieces come to 390 characters if each is the
    // 13-character RETLW text.
    QString RandomText(int maxLength)
    {
        // Every kind of break the box may be given, and the marker.
        static const QString pieces[] = {"a", "Ő", "x", " ", ";EC:", "EC:", "RETLW B'0101'", "\n", "\r\n", "\r",
            QString(QChar::LineSeparator), QString(QChar::ParagraphSeparator), "\t"};
        QString text;
        const int length = Pick(0, maxLength);
        for (int i = 0; i < length; ++i)
            text += pieces[Pick(0, static_cast<int>(std::size(pieces)) - 1)];
        return text;
    }

    void PlaceCursor(MemoBox& memo, bool select)
    {
        QTextCursor cursor = memo.textCursor();
        // characterCount() includes the final paragraph separator, so end is the last position a
        // cursor can take; in an empty document the count is 1 and end is 0.
        const int end = memo.document()->characterCount() - 1;
        cursor.setPosition(Pick(0, end));
        if (select)
            cursor.setPosition(Pick(0, end), QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
    }

    // Typed as a keyboard types it, one key event a character; QTest knows
    // only the keys of ASCII.
    static void Type(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text) {
            // The character travels as the event's text, so it needs no key code of its own.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
        }
    }

    static void ExpectMirrorsDocument(const MemoBox& memo, const MemoOutputLines& lines, const QString& step)
    {
        std::vector<std::string> paragraphs;
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
            paragraphs.push_back(block.text().toStdString());
        // A document has at least one block, so back() is valid here. One empty last paragraph is
        // not a line: "a\n" has the paragraphs "a" and "", but one line.
        if (paragraphs.back().empty())
            paragraphs.pop_back();
        const int count = static_cast<int>(paragraphs.size());
        QVERIFY2(lines.Count() == count, qPrintable(step));
        for (int index = 0; index < count; ++index)
            QVERIFY2(lines.Line(index) == paragraphs[static_cast<std::size_t>(index)],
                qPrintable(step + QStringLiteral(", line %1").arg(index)));
        for (const std::string_view needle : {";EC:", "x", ""}) {
            for (const int from : {-1, 0, count / 2, count - 1, count, count + 3}) {
                int before = -1;
                for (int index = std::min(from, count) - 1; index >= 0 && before < 0; --index)
                    before = paragraphs[static_cast<std::size_t>(index)].find(needle) != std::string::npos ? index : -1;
                int after = -1;
                for (int index = std::max(from + 1, 0); index < count && after < 0; ++index)
                    after = paragraphs[static_cast<std::size_t>(index)].find(needle) != std::string::npos ? index : -1;
                QVERIFY2(lines.FindBefore(needle, from) == before, qPrintable(step));
                QVERIFY2(lines.FindAfter(needle, from) == after, qPrintable(step));
            }
        }
        // length() counts the paragraph's separator too, so a paragraph of exactly LongParagraph
        // characters is already long. The check works both ways: the wrapping must also change
        // back once the last long paragraph is gone.
        bool longParagraph = false;
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
            longParagraph = longParagraph || block.length() > MemoBox::LongParagraph;
        QVERIFY2(longParagraph == (memo.wordWrapMode() == QTextOption::WrapAnywhere), qPrintable(step));
    }

private slots:
    void mirrorFollowsEveryEdit()
    {
        MemoBox memo;
        MemoOutputLines lines(memo);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        glyph::DotGrid grid;
        glyph::OutputSettings settings;
        for (int step = 0; step < 3000; ++step) {
            QString what;
            switch (Pick(0, 9)) {
            case 0:
            case 1:
                what = "typing";
                PlaceCursor(memo, Pick(0, 3) == 0);
                Type(&memo, Pick(0, 1) ? QStringLiteral("x;EC:") : QStringLiteral("Ő"));
                if (Pick(0, 2) == 0)
                    QTest::keyClick(&memo, Qt::Key_Return);
                break;
            case 2:
                what = "deleting";
                PlaceCursor(memo, true);
                QTest::keyClick(&memo, Pick(0, 1) ? Qt::Key_Backspace : Qt::Key_Delete);
                break;
            case 3:
            case 4: {
                what = "pasting";
                PlaceCursor(memo, Pick(0, 2) == 0);
                // Now and then a paragraph long enough to change the wrapping.
                const QString text
                    = Pick(0, 40) == 0 ? QString(MemoBox::LongParagraph + Pick(0, 10), u'w') : RandomText(30);
                QApplication::clipboard()->setText(text);
                memo.paste();
                break;
            }
            case 5: {
                what = "a block rewritten";
                // Now and then with a line the document cannot hold as it
                // is given: a break inside, or bytes that are no UTF-8. A
                // line may also begin with a byte order mark, hold a
                // character beyond the first 65,536, or be long enough to
                // change the wrapping.
                static const std::string given[] = {"RETLW B'0101'", ";CHAR [Ő]", "\t;EC:", "\xEF\xBB\xBF;x",
                    ";\xF0\x9F\x98\x80", std::string(MemoBox::LongParagraph, 'w'), "a\rb", "x\xC3", "\xE2\x80\xA9",
                    "\xEF\xB7\x90", "\xEF\xBF\xBE", "\xE2\x80\xA8", std::string(1, '\0')};
                std::vector<std::string> replacing;
                const bool plain = Pick(0, 1) == 0;
                for (int i = Pick(0, 9); i > 0; --i)
                    replacing.push_back(given[plain ? Pick(0, 4) : Pick(0, static_cast<int>(std::size(given)) - 1)]);
                lines.ReplaceLines(Pick(0, lines.Count()), Pick(0, 10), replacing);
                break;
            }
            case 6:
                what = "KÉSZ";
                grid.ToggleCell(Pick(1, 144));
                settings.characterName = std::to_string(step);
                glyph::WriteCodeBlock(grid, glyph::GridWindow(Pick(0, 12), Pick(0, 12)), settings, lines);
                break;
            case 7:
                what = "undo";
                memo.undo();
                break;
            case 8:
                what = "redo";
                memo.redo();
                break;
            default:
                // Kept from growing without end, and sometimes emptied.
                what = "cutting";
                if (memo.document()->blockCount() > 400 || Pick(0, 30) == 0) {
                    memo.selectAll();
                    if (Pick(0, 1))
                        memo.cut();
                    else
                        QTest::keyClick(&memo, Qt::Key_Delete);
                }
                break;
            }
            ExpectMirrorsDocument(memo, lines, QStringLiteral("step %1, %2").arg(step).arg(what));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(MemoMirrorTest)
#include "MemoMirrorTest.moc"
