#include "text/MemoryOutputLines.h"

#include "text/ByteSearch.h"
#include "text/LineStarts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace glyph {
namespace {

constexpr std::string_view LineBreak = "\r\n";

bool IsBreak(char ch)
{
    return ch == '\r' || ch == '\n';
}

// A line holds no break, so a needle with one is in no line; without this a
// match could straddle two lines. Asked at every search of a sweep over a
// font, where find_first_of made a call into the C library per byte
// (corebench's IndexFiftyThousand).
bool CanBeInLine(std::string_view needle)
{
    return std::none_of(needle.begin(), needle.end(), [](char ch) { return IsBreak(ch); });
}

} // namespace

MemoryOutputLines::MemoryOutputLines(std::string text)
{
    SetText(std::move(text));
}

void MemoryOutputLines::SetText(std::string text)
{
    const int before = Count();
    m_text = std::move(text);
    m_begins.clear();
    m_ends.clear();
    IndexFrom(0);
    NotifyChanged({0, before, Count()});
}

void MemoryOutputLines::IndexFrom(std::size_t offset)
{
    // A CR that ended the text and an LF appended after it are one break.
    if (offset > 0 && offset < m_text.size() && m_text[offset - 1] == '\r' && m_text[offset] == '\n')
        ++offset;
    // The next CR and the next LF are each looked for with memchr, which
    // crosses a line of text far faster than a test of every byte.
    const char* text = m_text.data();
    const std::size_t size = m_text.size();
    const auto next = [text, size](char ch, std::size_t from) {
        const void* hit = std::memchr(text + from, ch, size - from);
        return hit == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(hit) - text);
    };
    std::size_t nextCr = next('\r', offset);
    std::size_t nextLf = next('\n', offset);
    while (offset < size) {
        if (nextCr < offset)
            nextCr = next('\r', offset);
        if (nextLf < offset)
            nextLf = next('\n', offset);
        const std::size_t end = std::min(nextCr, nextLf);
        m_begins.push_back(offset);
        m_ends.push_back(end);
        if (end == size)
            break;
        offset = end + (m_text.compare(end, LineBreak.size(), LineBreak) == 0 ? LineBreak.size() : 1);
    }
}

int MemoryOutputLines::Count() const
{
    return static_cast<int>(m_begins.size());
}

std::string_view MemoryOutputLines::LineView(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const auto line = static_cast<std::size_t>(index);
    return std::string_view(m_text).substr(m_begins[line], m_ends[line] - m_begins[line]);
}

std::string_view MemoryOutputLines::LineView(int index, std::string& /*scratch*/) const
{
    return LineView(index);
}

std::string MemoryOutputLines::Line(int index) const
{
    return std::string(LineView(index));
}

void MemoryOutputLines::Append(std::string_view line)
{
    // The last line, when it lacks a break, is already indexed up to the end
    // of the text; the break put after it leaves that extent as it is.
    if (!m_text.empty() && !IsBreak(m_text.back()))
        m_text += LineBreak;
    const int before = Count();
    const std::size_t appendedAt = m_text.size();
    m_text += line;
    m_text += LineBreak;
    IndexFrom(appendedAt);
    NotifyChanged({before, 0, Count() - before});
}

void MemoryOutputLines::ReplaceLines(int first, int removed, const std::vector<std::string>& lines)
{
    const int before = Count();
    first = std::clamp(first, 0, before);
    removed = std::clamp(removed, 0, before - first);
    if (first == before && !m_text.empty() && !IsBreak(m_text.back()))
        m_text += LineBreak;
    // From the start of the first line replaced to the start of the line
    // after the last one, its break included.
    const auto startOf
        = [this, before](int line) { return line < before ? m_begins[static_cast<std::size_t>(line)] : m_text.size(); };
    std::size_t begin = startOf(first);
    std::size_t end = startOf(first + removed);
    // A lone CR before the new lines would make one break with an LF after
    // them should no line come between; it becomes a CR LF, which it reads
    // as already.
    if (begin > 0 && m_text[begin - 1] == '\r') {
        m_text.insert(begin, 1, '\n');
        ++begin;
        ++end;
    }
    std::string replacement;
    for (const std::string& line : lines) {
        replacement += line;
        replacement += LineBreak;
    }
    m_text.replace(begin, end - begin, replacement);
    m_begins.resize(static_cast<std::size_t>(first));
    m_ends.resize(static_cast<std::size_t>(first));
    IndexFrom(begin);
    NotifyChanged({first, removed, Count() - before + removed});
}

int MemoryOutputLines::LineAt(std::size_t offset, int from) const
{
    return LineHolding(m_begins, offset, from);
}

int MemoryOutputLines::FindBefore(std::string_view needle, int before) const
{
    if (before <= 0 || !CanBeInLine(needle))
        return -1;
    const int last = std::min(before, Count()) - 1;
    if (last < 0)
        return -1;
    if (needle.empty())
        return last;
    const std::size_t regionEnd = m_ends[static_cast<std::size_t>(last)];
    const std::size_t at = FindLast(std::string_view(m_text).substr(0, regionEnd), needle);
    return at == std::string_view::npos ? -1 : LineAt(at, 0);
}

int MemoryOutputLines::FindAfter(std::string_view needle, int after) const
{
    const int count = Count();
    if (after >= count - 1 || !CanBeInLine(needle))
        return -1;
    const int first = std::max(after + 1, 0);
    if (first >= count)
        return -1;
    if (needle.empty())
        return first;
    const std::size_t at = FindFirst(m_text, needle, m_begins[static_cast<std::size_t>(first)]);
    return at == std::string_view::npos ? -1 : LineAt(at, first);
}

void MemoryOutputLines::FindEach(std::string_view needle, int after, const LineFound& found) const
{
    if (needle.empty() || !CanBeInLine(needle)) {
        OutputLines::FindEach(needle, after, found);
        return;
    }
    const int count = Count();
    if (after >= count - 1)
        return;
    const std::string_view text(m_text);
    for (int line = std::max(after, -1) + 1; line < count;) {
        const std::size_t at = FindFirst(text, needle, m_begins[static_cast<std::size_t>(line)]);
        if (at == std::string_view::npos)
            return;
        line = LineAt(at, line);
        if (!found(line, Above(line)))
            return;
        ++line;
    }
}

std::string_view MemoryOutputLines::Above(int line) const
{
    if (line <= 0)
        return {};
    // Its end is read from the break before line rather than from m_ends,
    // which a sweep would otherwise fetch a piece of for every record.
    const std::size_t begin = m_begins[static_cast<std::size_t>(line)];
    const bool crLf = begin >= 2 && m_text[begin - 2] == '\r' && m_text[begin - 1] == '\n';
    const std::size_t end = begin - (crLf ? 2 : 1);
    const std::size_t start = m_begins[static_cast<std::size_t>(line) - 1];
    return std::string_view(m_text).substr(start, end - start);
}

} // namespace glyph
