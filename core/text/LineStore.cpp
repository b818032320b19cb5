/*
 * Keeps a text's lines in chunks of consecutive lines and searches each chunk as one run of bytes.
 * Loading and larger edits pack lines through a builder, while a small edit is spliced into the
 * chunk it falls in; either way the table of first lines is then recounted from the first chunk
 * touched. Reads and searches turn a line number into a chunk through that table, and a byte found
 * in a chunk back into a line. Const calls also write shared hints: the chunk used last, and which
 * chunks lack the needle last looked for.
 */
#include "text/LineStore.h"

#include "text/ByteSearch.h"
#include "text/LineStarts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace glyph {

std::string_view LineStore::Chunk::Line(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    const std::size_t end = at + 1 < starts.size() ? starts[at + 1] : text.size();
    return std::string_view(text).substr(starts[at], end - 1 - starts[at]);
}

int LineStore::Chunk::LineAt(std::size_t offset, int from) const
{
    return LineHolding(starts, offset, from);
}

// Packs lines into chunks of about ChunkBytes, each text made to its exact
// size so that no chunk keeps room it does not use.
class LineStore::Builder {
public:
    // The line is only viewed until Seal copies it, so its bytes must stay put until then.
    void Add(std::string_view line)
    {
        const std::size_t size = line.size() + 1;
        // The chunk is closed before a line that would overfill it: with 65,530 bytes waiting, a
        // line of 10 needs 11 and begins a new chunk. The test for waiting lines lets a line
        // longer than ChunkBytes in alone, and the next line then closes it.
        if (!m_lines.empty() && m_bytes + size > ChunkBytes)
            Seal();
        m_lines.push_back(line);
        m_bytes += size;
    }

    // The lines added are views, so the chunks are made before what they
    // view goes: here, or at Take.
    void Seal()
    {
        if (m_lines.empty())
            return;
        Chunk chunk;
        chunk.text.reserve(m_bytes);
        chunk.starts.reserve(m_lines.size());
        for (const std::string_view line : m_lines) {
            // Offsets fit 32 bits, as a chunk of several lines is at most ChunkBytes long and a
            // longer line stands alone at 0.
            chunk.starts.push_back(static_cast<std::uint32_t>(chunk.text.size()));
            chunk.text += line;
            chunk.text += '\n';
        }
        m_chunks.push_back(std::move(chunk));
        m_lines.clear();
        m_bytes = 0;
    }

    std::vector<Chunk> Take()
    {
        Seal();
        return std::move(m_chunks);
    }

private:
    std::vector<std::string_view> m_lines;
    // Bytes the waiting lines will take, a break counted for each.
    std::size_t m_bytes = 0;
    std::vector<Chunk> m_chunks;
};

LineStore::LineStore()
{
    // An empty text is still one piece, so this leaves one empty line and one chunk, which
    // ChunkOf's callers rely on.
    Assign({});
}

std::string_view LineStore::Line(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const std::size_t chunk = ChunkOf(index);
    return m_chunks[chunk].Line(index - m_firstLines[chunk]);
}

std::string_view LineStore::LastLine() const
{
    // A chunk without lines is passed over; one is kept when every line has been removed.
    for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend(); ++chunk) {
        if (chunk->Count() > 0)
            return chunk->Line(chunk->Count() - 1);
    }
    return {};
}

std::size_t LineStore::ChunkOf(int index) const
{
    const std::size_t chunks = m_firstLines.size();
    // After an edit the hint may lie past the last chunk; the loop then does not run.
    for (std::size_t chunk = m_lastChunk; chunk < std::min(m_lastChunk + 2, chunks); ++chunk) {
        if (m_firstLines[chunk] <= index && (chunk + 1 == chunks || index < m_firstLines[chunk + 1]))
            return m_lastChunk = chunk;
    }
    const auto after = std::upper_bound(m_firstLines.begin(), m_firstLines.end(), index);
    m_lastChunk = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - m_firstLines.begin() - 1, 0));
    return m_lastChunk;
}

// Entries before chunk must still be right, as counting goes on from the one just before it. With
// chunks of 3, 2 and 4 lines, counting from 1 starts at 3, sets 3 and 5, and ends with 9 lines.
void LineStore::CountFrom(std::size_t chunk)
{
    m_firstLines.resize(m_chunks.size());
    int first = chunk == 0 ? 0 : m_firstLines[chunk - 1] + m_chunks[chunk - 1].Count();
    for (std::size_t at = chunk; at < m_chunks.size(); ++at) {
        m_firstLines[at] = first;
        first += m_chunks[at].Count();
    }
    m_count = first;
}

void LineStore::Assign(std::string_view text)
{
    bool given = false;
    AssignPieces([&given, text]() -> std::optional<std::string_view> {
        // Hands the text over on the first call and ends on the second.
        if (std::exchange(given, true))
            return std::nullopt;
        return text;
    });
}

void LineStore::AssignPieces(const std::function<std::optional<std::string_view>()>& next)
{
    Builder builder;
    bool any = false;
    while (const std::optional<std::string_view> piece = next()) {
        any = true;
        std::size_t at = 0;
        for (;;) {
            const std::size_t end = piece->find('\n', at);
            builder.Add(piece->substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
            // What follows the last break is a line too, even when empty: "a\nb\n" gives "a", "b"
            // and "".
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        // The lines added are views into the piece, which the next one may
        // overwrite.
        builder.Seal();
    }
    if (!any)
        builder.Add({});
    // The old chunks are given up only here, so the pieces may view this store's own lines while
    // they are read.
    m_chunks = builder.Take();
    CountFrom(0);
}

void LineStore::Replace(int first, int removed, std::span<const std::string> lines)
{
    // The count removed is clamped after first, as its limit depends on it.
    first = std::clamp(first, 0, m_count);
    removed = std::clamp(removed, 0, m_count - first);
    if (ReplaceInPlace(first, removed, lines))
        return;
    // The chunks that hold the first and the last line removed, or the one
    // the new lines go into; their other lines are packed again around the
    // new ones.
    const std::size_t firstChunk = ChunkOf(first);
    const std::size_t lastChunk = removed == 0 ? firstChunk : ChunkOf(first + removed - 1);
    Builder builder;
    const Chunk& head = m_chunks[firstChunk];
    for (int line = 0; line < first - m_firstLines[firstChunk]; ++line)
        builder.Add(head.Line(line));
    for (const std::string& line : lines)
        builder.Add(line);
    const Chunk& tail = m_chunks[lastChunk];
    for (int line = first + removed - m_firstLines[lastChunk]; line < tail.Count(); ++line)
        builder.Add(tail.Line(line));
    // Take copies the kept lines, so it must come before the erase that destroys the chunks they
    // view.
    std::vector<Chunk> rebuilt = builder.Take();

    const auto begin = m_chunks.begin() + static_cast<std::ptrdiff_t>(firstChunk);
    const auto end = m_chunks.begin() + static_cast<std::ptrdiff_t>(lastChunk) + 1;
    const auto inserted = m_chunks.erase(begin, end);
    m_chunks.insert(inserted, std::make_move_iterator(rebuilt.begin()), std::make_move_iterator(rebuilt.end()));
    // At least one chunk always stays, so that a later edit of the emptied store has one to go
    // into.
    if (m_chunks.empty())
        m_chunks.emplace_back();
    CountFrom(firstChunk);
}

// Answers false with nothing changed when the lines removed run past the chunk or the result would
// exceed ChunkBytes; Replace then repacks.
bool LineStore::ReplaceInPlace(int first, int removed, std::span<const std::string> lines)
{
    // A keystroke changes a line or two, KÉSZ puts a few at the end: such
    // an edit is spliced into its chunk where the chunk stays near its
    // usual size, rather than the chunk being packed anew.
    const std::size_t chunk = ChunkOf(first);
    Chunk& holder = m_chunks[chunk];
    const int local = first - m_firstLines[chunk];
    if (local + removed > holder.Count())
        return false;
    // One past the last line stands for the end of the text, so adding at the end and removing
    // through the last line need no case of their own.
    const auto startOf = [&holder](int line) {
        return line < holder.Count() ? std::size_t{holder.starts[static_cast<std::size_t>(line)]} : holder.text.size();
    };
    const std::size_t begin = startOf(local);
    const std::size_t end = startOf(local + removed);
    std::size_t added = 0;
    for (const std::string& line : lines)
        added += line.size() + 1;
    const std::size_t size = holder.text.size() - (end - begin) + added;
    if (size > ChunkBytes)
        return false;

    std::string replacement;
    replacement.reserve(added);
    std::vector<std::uint32_t> starts;
    starts.reserve(lines.size());
    for (const std::string& line : lines) {
        // These starts are already final: they count from the chunk's beginning, with the new
        // lines in place.
        starts.push_back(static_cast<std::uint32_t>(begin + replacement.size()));
        replacement += line;
        replacement += '\n';
    }
    // Texts are made to their size; a little room saves the copy of the
    // chunk at each key typed into it.
    if (size > holder.text.capacity())
        holder.text.reserve(size + size / 16);
    holder.text.replace(begin, end - begin, replacement);
    holder.lacks = 0;
    // When the chunk shrinks this wraps, and the unsigned addition below wraps back: 4 bytes for
    // 10 gives 4294967290, which takes a start of 50 to 44.
    const auto grown = static_cast<std::uint32_t>(added - (end - begin));
    const auto at = holder.starts.begin() + local;
    const auto after = holder.starts.erase(at, at + removed);
    // The later starts are shifted before the new ones go in, which must not be shifted.
    for (auto next = after; next != holder.starts.end(); ++next)
        *next += grown;
    holder.starts.insert(holder.starts.begin() + local, starts.begin(), starts.end());
    // With as many lines as before, no chunk's first line moves and the recount is spared.
    if (static_cast<int>(lines.size()) == removed)
        return true;
    // An emptied chunk is dropped unless it is the only one.
    if (holder.starts.empty() && m_chunks.size() > 1)
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
    CountFrom(std::min(chunk, m_chunks.size() - 1));
    return true;
}

std::uint32_t LineStore::Looking(std::string_view needle) const
{
    // Going back to an earlier needle gives it a new number too, so its old notes no longer count.
    if (m_lookingNumber == 0 || needle != m_looking) {
        m_looking = needle;
        // 0 stands for none; past the last number every chunk is forgotten.
        if (++m_lookingNumber == 0) {
            // Otherwise a note left from the first round of numbers could match a new needle.
            for (const Chunk& chunk : m_chunks)
                chunk.lacks = 0;
            m_lookingNumber = 1;
        }
    }
    return m_lookingNumber;
}

int LineStore::FindBefore(std::string_view needle, int before) const
{
    if (before <= 0 || needle.find('\n') != std::string_view::npos)
        return -1;
    const int last = std::min(before, m_count) - 1;
    // Every line contains the empty needle, so the nearest one answers.
    if (last < 0 || needle.empty())
        return last;
    const std::uint32_t looking = Looking(needle);
    std::size_t chunk = ChunkOf(last);
    // The search stops at the end of line last, so no match can reach into the lines after it.
    std::size_t regionEnd = m_chunks[chunk].starts[static_cast<std::size_t>(last - m_firstLines[chunk])]
        + m_chunks[chunk].Line(last - m_firstLines[chunk]).size();
    for (;;) {
        const Chunk& lines = m_chunks[chunk];
        if (lines.lacks != looking) {
            const std::size_t at = FindLast(std::string_view(lines.text).substr(0, regionEnd), needle);
            if (at != std::string_view::npos)
                return m_firstLines[chunk] + lines.LineAt(at, 0);
            // Only a search of the whole text shows that the chunk lacks the needle; one cut short
            // says nothing of the later lines.
            if (regionEnd == lines.text.size())
                lines.lacks = looking;
        }
        if (chunk == 0)
            return -1;
        --chunk;
        regionEnd = m_chunks[chunk].text.size();
    }
}

int LineStore::FindAfter(std::string_view needle, int after) const
{
    if (after >= m_count - 1 || needle.find('\n') != std::string_view::npos)
        return -1;
    const int first = std::max(after, -1) + 1;
    // Reached with no lines at all and after below -1, which the first test lets through.
    if (first >= m_count)
        return -1;
    if (needle.empty())
        return first;
    const std::uint32_t looking = Looking(needle);
    std::size_t chunk = ChunkOf(first);
    int fromLine = first - m_firstLines[chunk];
    std::size_t from = m_chunks[chunk].starts[static_cast<std::size_t>(fromLine)];
    for (; chunk < m_chunks.size(); ++chunk, from = 0, fromLine = 0) {
        const Chunk& lines = m_chunks[chunk];
        if (lines.lacks == looking)
            continue;
        const std::size_t at = FindFirst(lines.text, needle, from);
        if (at != std::string_view::npos)
            return m_firstLines[chunk] + lines.LineAt(at, fromLine);
        // Starting at 0 means that the whole chunk was searched.
        if (from == 0)
            lines.lacks = looking;
    }
    return -1;
}

// Walks the chunks directly and leaves the notes of lacking chunks alone, so a sweep does not
// disturb those of a walk for another needle. The store must not be edited from within found, as a
// chunk is referred to across the call.
void LineStore::FindEach(
    std::string_view needle, int after, const std::function<bool(int line, std::string_view above)>& found) const
{
    if (needle.empty() || needle.find('\n') != std::string_view::npos) {
        // An empty needle visits each line after after; one with a break ends at once on
        // FindAfter's -1.
        for (int line = FindAfter(needle, after); line >= 0; line = FindAfter(needle, line)) {
            if (!found(line, Line(line - 1)))
                return;
        }
        return;
    }
    if (after >= m_count - 1)
        return;
    const int first = std::max(after, -1) + 1;
    std::size_t chunk = ChunkOf(first);
    for (int fromLine = first - m_firstLines[chunk]; chunk < m_chunks.size(); ++chunk, fromLine = 0) {
        const Chunk& lines = m_chunks[chunk];
        while (fromLine < lines.Count()) {
            const std::size_t at = FindFirst(lines.text, needle, lines.starts[static_cast<std::size_t>(fromLine)]);
            if (at == std::string_view::npos)
                break;
            const int inChunk = lines.LineAt(at, fromLine);
            const int line = m_firstLines[chunk] + inChunk;
            if (!found(line, inChunk > 0 ? lines.Line(inChunk - 1) : Line(line - 1)))
                return;
            // Going on from the next line reports a line once, however often it holds the needle.
            fromLine = inChunk + 1;
        }
    }
}

std::size_t LineStore::Bytes() const
{
    // The int is the chunk's entry in the table of first lines.
    std::size_t bytes = m_chunks.size() * (sizeof(Chunk) + sizeof(int));
    for (const Chunk& chunk : m_chunks)
        bytes += chunk.text.size() + chunk.starts.size() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace glyph
