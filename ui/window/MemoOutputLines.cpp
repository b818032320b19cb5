#include "window/MemoOutputLines.h"

#include "controls/MemoBox.h"
#include "support/Utf8.h"

#include <QAbstractUndoItem>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The UTF-16 units a line takes in the document when the document holds it
// exactly as it is given, or nothing when it would not: when it is no
// well-formed UTF-8, or holds a character that putting text into the
// document turns into a paragraph break (a carriage return, the paragraph
// separator, the frame marks). Controls and noncharacters are left to the
// slow way, which reads back whatever the document made.
std::optional<qsizetype> KeptUnits(std::string_view line)
{
    qsizetype units = 0;
    for (std::size_t at = 0; at < line.size(); ++units) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
                return std::nullopt;
            ++at;
            continue;
        }
        const char32_t code = glyph::NextCodePoint(line, at);
        const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
        if (code == glyph::BadCodePoint || code == 0x2028 || code == 0x2029 || noncharacter)
            return std::nullopt;
        if (code >= 0x10000)
            ++units;
    }
    return units;
}

// Puts a line KeptUnits keeps at out in UTF-16; where it ends. Every
// character is kept, a byte order mark at the line's start too, which
// QString::fromUtf8 would drop while the mirror keeps it.
char16_t* PutKept(std::string_view line, char16_t* out)
{
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) {
            *out++ = byte;
            ++at;
            continue;
        }
        const char32_t code = glyph::NextCodePoint(line, at);
        if (code >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(code);
        }
    }
    return out;
}

} // namespace

MemoOutputLines::MemoOutputLines(MemoBox& memo)
    : m_memo(memo)
{
    Rebuild();
    m_edits = QObject::connect(memo.document(), &QTextDocument::contentsChange,
        [this](int position, int, int charsAdded) { Follow(position, charsAdded); });
}

MemoOutputLines::~MemoOutputLines()
{
    QObject::disconnect(m_edits);
}

void MemoOutputLines::Follow(int position, int charsAdded)
{
    // Everything before position is as it was, and so is everything after
    // the paragraph where the change ends, so the paragraphs between stand
    // for as many lines of the mirror as the count of paragraphs has not
    // changed by.
    const QTextDocument& document = *m_memo.document();
    const QTextBlock first = document.findBlock(position);
    const QTextBlock last = document.findBlock(std::min(position + charsAdded, document.characterCount() - 1));
    if (!first.isValid() || !last.isValid()) {
        Rebuild();
        return;
    }
    const int firstNumber = first.blockNumber();
    const int added = last.blockNumber() - firstNumber + 1;
    const int removed = added - (document.blockCount() - m_mirror.Count());
    if (removed < 0 || firstNumber + removed > m_mirror.Count()) {
        Rebuild();
        return;
    }
    // The given lines are the paragraphs from the first on when they were
    // put in at its start, and the paragraph after them is the one they
    // were put before, read back as any other.
    if (m_given && m_given->first == firstNumber && first.position() == position && removed > 0
        && added == static_cast<int>(m_given->lines->size()) + 1) {
        m_mirror.Replace(firstNumber, removed - 1, *m_given->lines);
        const std::string after = last.text().toStdString();
        m_mirror.Replace(firstNumber + added - 1, 1, {&after, 1});
        NotifyChanged({firstNumber, removed, added});
        return;
    }
    if (added > RebuildAbove) {
        Rebuild();
        return;
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(added));
    for (QTextBlock block = first;; block = block.next()) {
        lines.push_back(block.text().toStdString());
        if (block == last)
            break;
    }
    m_mirror.Replace(firstNumber, removed, lines);
    NotifyChanged({firstNumber, removed, added});
}

void MemoOutputLines::Rebuild()
{
    // Paragraphs are parted by U+2029 in the raw text; a line separator
    // (U+2028) stays inside its paragraph, as it does in a line. The text is
    // converted a slice of whole paragraphs at a time, so that a large
    // output is never held in UTF-8 whole beside the mirror, which would
    // leave the memory it took resident long after. In UTF-8, U+2029 is the
    // run E2 80 A9, which no other character's bytes contain, so the parting
    // is mended after each fast conversion.
    const QString raw = m_memo.document()->toRawText();
    constexpr std::string_view paragraphSeparator = "\xE2\x80\xA9";
    qsizetype at = 0;
    bool done = false;
    std::string piece;
    const int before = m_mirror.Count();
    m_mirror.AssignPieces([&]() -> std::optional<std::string_view> {
        if (done)
            return std::nullopt;
        const qsizetype cut = raw.indexOf(QChar::ParagraphSeparator, std::min(at + SliceLength, raw.size()));
        done = cut < 0;
        const QByteArray utf8 = QStringView(raw).sliced(at, (done ? raw.size() : cut) - at).toUtf8();
        at = cut + 1;
        const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        piece.clear();
        std::size_t from = 0;
        for (;;) {
            const std::size_t found = bytes.find(paragraphSeparator, from);
            piece.append(bytes, from, std::min(found, bytes.size()) - from);
            if (found == std::string_view::npos)
                break;
            piece += '\n';
            from = found + paragraphSeparator.size();
        }
        return piece;
    });
    NotifyChanged({0, before, m_mirror.Count()});
}

int MemoOutputLines::Count() const
{
    // A document always ends in a paragraph; an empty one there is what
    // follows the last break and is no line.
    return m_mirror.Count() - (m_mirror.LastLine().empty() ? 1 : 0);
}

std::string MemoOutputLines::Line(int index) const
{
    return index < Count() ? std::string(m_mirror.Line(index)) : std::string();
}

std::string_view MemoOutputLines::LineView(int index, std::string& /*scratch*/) const
{
    return index < Count() ? m_mirror.Line(index) : std::string_view();
}

void MemoOutputLines::Append(std::string_view line)
{
    AppendLines({std::string(line)});
}

void MemoOutputLines::AppendLines(const std::vector<std::string>& lines)
{
    ReplaceLines(Count(), 0, lines);
}

void MemoOutputLines::ReplaceLines(int first, int removed, const std::vector<std::string>& lines)
{
    // Not through ReplaceEach, which would copy the lines: an import
    // appends tens of thousands.
    QTextCursor cursor(m_memo.document());
    const int at = std::clamp(first, 0, Count());
    cursor.beginEditBlock();
    const PutLines put = Replace(cursor, {first, removed, 0}, lines);
    PutAlongside(*m_memo.document());
    // The document tells of the change as the edit ends.
    std::optional<MemoBox::ShortParagraphs> noLongOnes;
    if (put.kept) {
        m_given = Given{at, &lines};
        // Each line is a paragraph of its own, with its break.
        if (put.longest + 1 <= MemoBox::LongParagraph)
            noLongOnes.emplace(m_memo);
    }
    cursor.endEditBlock();
    m_given.reset();
}

void MemoOutputLines::ReplaceEach(const std::vector<glyph::BlockEdit>& edits)
{
    // One edit of the document, which one undo takes back whole; made from
    // the last, so that each edit's lines are where it says.
    QTextDocument& document = *m_memo.document();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        Replace(cursor, {edit->first, edit->removed, 0}, edit->lines);
    PutAlongside(document);
    cursor.endEditBlock();
}

void MemoOutputLines::WithNextEdit(std::unique_ptr<QAbstractUndoItem> step)
{
    m_alongside = std::move(step);
}

void MemoOutputLines::PutAlongside(QTextDocument& document)
{
    // Within the edit block, the step joins its edits in the history.
    if (m_alongside)
        document.appendUndoItem(m_alongside.release());
}

MemoOutputLines::PutLines MemoOutputLines::Replace(
    QTextCursor& cursor, glyph::LinesChange where, const std::vector<std::string>& lines)
{
    const int count = Count();
    const int first = std::clamp(where.first, 0, count);
    const int removed = std::clamp(where.removed, 0, count - first);
    // From the start of the first paragraph replaced to the start of the one
    // after the last, or to the end of the text.
    const QTextDocument& document = *m_memo.document();
    const auto startOf = [&document](int paragraph) {
        const QTextBlock block = document.findBlockByNumber(paragraph);
        return block.isValid() ? block.position() : document.characterCount() - 1;
    };
    cursor.setPosition(startOf(first));
    cursor.setPosition(startOf(first + removed), QTextCursor::KeepAnchor);
    // Lines put after a last line that has no break yet need one first.
    if (first == count && !cursor.block().text().isEmpty())
        cursor.insertBlock();
    return InsertLines(cursor, lines);
}

// Puts lines, each followed by a break, at cursor, in place of what it
// selects. Each line is checked and converted in one look, and the text is
// put in a part at a time, converted into the same room: checked apart and
// converted whole, an import's tens of thousands of lines took a thirtieth
// of the import, much of it in memory touched for the first time
// (windowbench's import). Lines the document cannot hold as given are
// converted as Qt converts them, bytes that are no UTF-8 becoming
// replacement characters; a byte order mark at a line's start stays.
MemoOutputLines::PutLines MemoOutputLines::InsertLines(QTextCursor& cursor, const std::vector<std::string>& lines)
{
    constexpr qsizetype PartUnits = qsizetype{64} * 1024;
    QStringDecoder toUtf16(
        QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    PutLines put;
    QString part;
    const auto insert = [&cursor, &part] {
        cursor.insertText(part);
        part.resize(0);
    };
    for (const std::string& line : lines) {
        if (const std::optional<qsizetype> units = KeptUnits(line)) {
            const qsizetype at = part.size();
            part.resize(at + *units + 1);
            *PutKept(line, reinterpret_cast<char16_t*>(part.data()) + at) = u'\n';
            put.longest = std::max(put.longest, *units);
        } else {
            put.kept = false;
            part += toUtf16(line);
            part += u'\n';
        }
        if (part.size() >= PartUnits)
            insert();
    }
    // No lines still take the selection away.
    if (!part.isEmpty() || lines.empty())
        insert();
    return put;
}

int MemoOutputLines::FindBefore(std::string_view needle, int before) const
{
    return m_mirror.FindBefore(needle, std::min(before, Count()));
}

int MemoOutputLines::FindAfter(std::string_view needle, int after) const
{
    const int found = m_mirror.FindAfter(needle, after);
    return found < Count() ? found : -1;
}

void MemoOutputLines::FindEach(std::string_view needle, int after, const LineFound& found) const
{
    m_mirror.FindEach(needle, after,
        [this, &found](int line, std::string_view above) { return line < Count() && found(line, above); });
}
