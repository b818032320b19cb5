#include "MemoOutputLines.h"

#include "Utf8Text.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Besides CR and LF, the document starts a new paragraph at these; a text
// holding one cannot be mirrored as the lines the core would make of it.
bool StartsParagraphs(const QString& text)
{
    constexpr char16_t frameStart = 0xFDD0;
    constexpr char16_t frameEnd = 0xFDD1;
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        return ch == u'\r' || ch == u'\n' || ch == QChar::ParagraphSeparator || ch == frameStart || ch == frameEnd;
    });
}

} // namespace

MemoOutputLines::MemoOutputLines(QPlainTextEdit& memo)
    : m_memo(memo)
    , m_edits(QObject::connect(memo.document(), &QTextDocument::contentsChange, [this] {
        if (!m_appending)
            m_mirrorStale = true;
    }))
{
}

MemoOutputLines::~MemoOutputLines()
{
    QObject::disconnect(m_edits);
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
    const QString text = FromUtf8(line);
    QTextCursor cursor(m_memo.document());
    cursor.movePosition(QTextCursor::End);
    m_appending = true;
    cursor.beginEditBlock();
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    cursor.insertBlock();
    cursor.endEditBlock();
    m_appending = false;
    if (StartsParagraphs(text))
        m_mirrorStale = true;
    else if (!m_mirrorStale)
        m_mirror.Append(text.toStdString());

    QScrollBar& scrollBar = *m_memo.verticalScrollBar();
    scrollBar.setValue(scrollBar.maximum());
}

const glyph::MemoryOutputLines& MemoOutputLines::Mirror() const
{
    if (m_mirrorStale) {
        // Paragraphs are parted by U+2029 in the raw text; a line separator
        // (U+2028) stays inside its paragraph, as it does in a line.
        QString text = m_memo.document()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        m_mirror.SetText(text.toStdString());
        m_mirrorStale = false;
    }
    return m_mirror;
}

int MemoOutputLines::FindBefore(std::string_view needle, int before) const
{
    return Mirror().FindBefore(needle, before);
}

int MemoOutputLines::FindAfter(std::string_view needle, int after) const
{
    return Mirror().FindAfter(needle, after);
}
