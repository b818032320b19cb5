/*
 * Checks that the line view MemoOutputLines gives of a MemoBox agrees with the box's text, whether
 * that text was set whole, appended through the view or edited directly with a cursor. Counts and
 * line texts are held against known values or the document's own blocks, and searches against the
 * base class versions in OutputLines. Each test builds its own box and then a view on it, so no
 * text passes from one test to another.
 */
#include "window/MemoOutputLines.h"
#include "controls/MemoBox.h"

#include "FoundLines.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <climits>
#include <cstdint>
#include <functional>

namespace {

// What the searches answer must be what reading paragraph by paragraph
// answers, from every start, whatever happened to the box before.
void ExpectSearchesAgreeWithParagraphs(const MemoOutputLines& lines, const char* step)
{
    // U+2028, the third-last byte string here, stays inside a paragraph and can be found there.
    // ";EC:\n" fits in no paragraph, yet a search over joined text would match it wherever a line
    // ends in ";EC:".
    for (const std::string needle : {";EC:", "EC:", "x", "\xE2\x80\xA8", ";EC:\n"}) {
        for (int from = -1; from <= lines.Count() + 1; ++from) {
            // Naming OutputLines:: runs the base version on the same object, past any override, to
            // get the expected answer.
            QVERIFY2(lines.FindBefore(needle, from) == lines.OutputLines::FindBefore(needle, from), step);
            QVERIFY2(lines.FindAfter(needle, from) == lines.OutputLines::FindAfter(needle, from), step);
            for (const std::size_t limit : {std::size_t{2}, SIZE_MAX}) {
                QVERIFY2(CollectFound([&](const LineFound& found) { lines.FindEach(needle, from, found); }, limit)
                        == CollectFound(
                            [&](const LineFound& found) { lines.OutputLines::FindEach(needle, from, found); }, limit),
                    step);
            }
        }
        // A start far past the end, where adding one would overflow int.
        QVERIFY2(lines.FindBefore(needle, INT_MAX) == lines.OutputLines::FindBefore(needle, INT_MAX), step);
    }
}

} // namespace

class MemoOutputLinesTest : public QObject {
    Q_OBJECT

private slots:
    void countsParagraphsButNotAFinalEmptyOne()
    {
        MemoBox memo;
        const MemoOutputLines lines(memo);
        // An empty box still holds one empty paragraph, hence 0; "a\n\n" holds "a" and two empty
        // ones, of which just the last is left out, hence 2.
        const struct {
            QString text;
            int count;
        } cases[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\n\n", 2}, {"\n", 1}, {"a\nb", 2}, {"a\u2028b\n", 1}};
        for (const auto& each : cases) {
            memo.setPlainText(each.text);
            QCOMPARE(lines.Count(), each.count);
        }
        memo.setPlainText("a\u2028b\nc");
        QCOMPARE(lines.Line(0), "a\u2028b");
        QCOMPARE(lines.Line(1), "c");
        // An index outside 0 to Count() - 1 reads as an empty string.
        QCOMPARE(lines.Line(2), "");
        QCOMPARE(lines.Line(-1), "");
    }

    // A large text is mirrored a slice at a time; every line must come out
    // whole, wherever a slice ends, with characters of every UTF-8 length
    // and with a long paragraph that runs across a slice's usual end.
    void aLargeTextIsMirroredWholeAcrossSlices()
    {
        MemoBox memo;
        const MemoOutputLines lines(memo);
        QString text;
        for (int line = 0; text.size() < 3 * MemoOutputLines::SliceLength; ++line) {
            text += QString::fromUtf8(";EC:Ő\u2028é 😀 ") + QString::number(line);
            // With its prefix this paragraph is longer than SliceLength, so no slice of that
            // length can hold it whole.
            if (line == 5000)
                text += QString(MemoOutputLines::SliceLength, u'x');
            text += u'\n';
        }
        memo.setPlainText(text);
        QCOMPARE(lines.Count(), memo.document()->blockCount() - 1);
        int index = 0;
        for (QTextBlock block = memo.document()->begin(); index < lines.Count(); block = block.next(), ++index)
            QCOMPARE(lines.Line(index), block.text().toStdString());
        QCOMPARE(lines.FindBefore(";EC:", lines.Count()), lines.Count() - 1);
    }

    // Many lines are put into the box a range at a time; each must come
    // out whole and in its place, in the document and in what is read back,
    // with characters of every UTF-8 length, and with bytes that are no
    // UTF-8 in a range other than the first.
    void manyLinesAppendedAreTheDocumentsParagraphs()
    {
        for (const bool oneNotKept : {false, true}) {
            MemoBox memo;
            MemoOutputLines lines(memo);
            memo.setPlainText(QStringLiteral("first"));
            constexpr int Count = 20000;
            std::vector<std::string> given;
            given.reserve(Count);
            for (int line = 0; line < Count; ++line)
                given.push_back(line % 3 == 0 ? "\xEF\xBB\xBF;EC:\xC5\x90 " + std::to_string(line)
                        : line % 3 == 1       ? "RETLW B'0101'"
                                              : "; \xF0\x9F\x98\x80\xE2\x82\xAC");
            // 15000 divides by 3, so this replaces a line that began with a byte order mark. \xC3
            // opens a two-byte character that is never completed, and it comes back as U+FFFD, the
            // bytes EF BF BD expected below.
            if (oneNotKept)
                given[15000] = "x\xC3";
            lines.AppendLines(given);
            const QTextDocument& document = *memo.document();
            QCOMPARE(document.firstBlock().text(), QStringLiteral("first"));
            QTextBlock block = document.firstBlock().next();
            for (std::size_t line = 0; line < given.size(); ++line, block = block.next()) {
                const std::string paragraph = block.text().toStdString();
                QCOMPARE(lines.Line(static_cast<int>(line) + 1), paragraph);
                QCOMPARE(paragraph, line == 15000 && oneNotKept ? "x\xEF\xBF\xBD" : given[line]);
            }
            QCOMPARE(lines.Count(), document.blockCount() - 1);
        }
    }

    void searchesFollowEveryChange()
    {
        MemoBox memo;
        MemoOutputLines lines(memo);
        // The steps share one box and run in order, each starting from the text the one before it
        // left.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"empty", [] {}},
            {"pasted", [&] { memo.setPlainText("x;EC:A\r\n;EC:\rEC:P\nnone\n\n;EC:Q"); }},
            {"appended", [&] { lines.Append(";EC:B"); }},
            {"appended with a line separator", [&] { lines.Append("a\xE2\x80\xA8;EC:C"); }},
            {"appended with breaks", [&] { lines.Append("l1\r\nl2;EC:\nl3\xE2\x80\xA9;EC:D"); }},
            {"typed at the start",
                [&] {
                    QTextCursor cursor(memo.document());
                    cursor.insertText(";EC:Z\n");
                }},
            {"appended after typing", [&] { lines.Append(";EC:E"); }},
            {"line deleted",
                [&] {
                    // After the insertion at the start, paragraph 2 is the bare ";EC:" of the
                    // pasted text.
                    QTextCursor cursor(memo.document()->findBlockByNumber(2));
                    cursor.select(QTextCursor::BlockUnderCursor);
                    cursor.removeSelectedText();
                }},
            {"last break deleted",
                [&] {
                    QTextCursor cursor(memo.document());
                    cursor.movePosition(QTextCursor::End);
                    // Takes away the final break, so that the next append meets a last line that
                    // is not yet ended.
                    cursor.deletePreviousChar();
                }},
            {"appended to a line without break", [&] { lines.Append(";EC:F"); }},
            {"cleared", [&] { memo.clear(); }},
            {"appended to nothing", [&] { lines.Append(";EC:G"); }},
        };
        for (const auto& [step, change] : steps) {
            change();
            ExpectSearchesAgreeWithParagraphs(lines, step);
        }
        // The comparisons above set the view against itself; this one checks it against text known
        // to have been put in.
        QCOMPARE(lines.Line(lines.Count() - 1), ";EC:G");
    }
};

QTEST_MAIN(MemoOutputLinesTest)
#include "MemoOutputLinesTest.moc"
