#include "MemoOutputLines.h"

#include "LineBreaks.h"
#include "Utf8Text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace {

// A text that makes more than one paragraph cannot be mirrored as the lines
// the core would make of it: the core takes CR LF for one break.
bool StartsParagraphs(const QString& text)
{
    return std::any_of(text.begin(), text.end(), LineBreaks::StartsParagraph);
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
}

const glyph::MemoryOutputLines& MemoOutputLines::Mirror() const
{
    if (m_mirrorStale) {
        // Paragraphs are parted by U+2029 in the raw text; a line separator
        // (U+2028) stays inside its paragraph, as it does in a line. In
        // UTF-8, U+2029 is the run E2 80 A9, which no other character's
        // bytes contain, so the parting is mended after one fast conversion.
        const QByteArray utf8 = m_memo.document()->toRawText().toUtf8();
        constexpr std::string_view paragraphSeparator = "\xE2\x80\xA9";
        std::string text;
        text.reserve(static_cast<std::size_t>(utf8.size()));
        std::size_t at = 0;
        const std::string_view raw(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        while (at < raw.size()) {
            const void* lead = std::memchr(raw.data() + at, paragraphSeparator.front(), raw.size() - at);
            const std::size_t found = lead == nullptr ? raw.size() : static_cast<const char*>(lead) - raw.data();
            text.append(raw, at, found - at);
            if (found == raw.size())
                break;
            if (raw.compare(found, paragraphSeparator.size(), paragraphSeparator) == 0) {
                text += '\n';
                at = found + paragraphSeparator.size();
            } else {
                text += raw[found];
                at = found + 1;
            }
        }
        m_mirror.SetText(std::move(text));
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
