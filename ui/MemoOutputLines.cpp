#include "MemoOutputLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MemoOutputLines::MemoOutputLines(QPlainTextEdit& memo)
    : m_memo(memo)
{
}

int MemoOutputLines::Count() const
{
    const QTextDocument& document = *m_memo.document();
    // A document always ends in a paragraph; an empty one there is what
    // follows the last break and is no line.
    const bool emptyLast = document.lastBlock().length() <= 1;
    return document.blockCount() - (emptyLast ? 1 : 0);
}

std::string MemoOutputLines::Line(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_memo.document()->findBlockByNumber(index).text().toStdString();
}

void MemoOutputLines::Append(std::string_view line)
{
    QTextCursor cursor(m_memo.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(FromUtf8(line));
    cursor.insertBlock();
    cursor.endEditBlock();
    QScrollBar& scrollBar = *m_memo.verticalScrollBar();
    scrollBar.setValue(scrollBar.maximum());
}

int MemoOutputLines::FindBefore(std::string_view needle, int before) const
{
    if (before <= 0)
        return -1;
    const QString marker = FromUtf8(needle);
    int index = std::min(before, Count()) - 1;
    for (QTextBlock block = m_memo.document()->findBlockByNumber(index); index >= 0; block = block.previous(), --index) {
        if (block.text().contains(marker))
            return index;
    }
    return -1;
}

int MemoOutputLines::FindAfter(std::string_view needle, int after) const
{
    const int count = Count();
    if (after >= count - 1)
        return -1;
    const QString marker = FromUtf8(needle);
    int index = std::max(after + 1, 0);
    for (QTextBlock block = m_memo.document()->findBlockByNumber(index); index < count; block = block.next(), ++index) {
        if (block.text().contains(marker))
            return index;
    }
    return -1;
}
