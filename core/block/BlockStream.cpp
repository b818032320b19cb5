#include "block/BlockStream.h"

#include "support/InParallel.h"
#include "text/ByteSearch.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace glyph {

BlockStream::Cut BlockStream::MachineCut()
{
    // A range is large enough for its thread's start to pay for itself,
    // and small enough to stay in the cache while it is read; a batch holds
    // one such range for each thread.
    constexpr std::size_t Range = std::size_t{256} << 10;
    const std::size_t ranges = ParallelParts();
    return {ranges, Range / 2, ranges * Range};
}

BlockStream::BlockStream(const OutputSettings& settings, Takers takers, Cut cut)
    : m_codec(settings)
    , m_takers(std::move(takers))
    , m_cut(cut)
    , m_nextRead(cut.batch)
{
}

BlockStream::BlockStream(const OutputSettings& settings, const BlockCodec::Found& found, Cut cut)
    : BlockStream(settings, Takers{}, cut)
{
    // Each range's characters wait until the ranges before them are handed
    // on.
    auto held = std::make_shared<std::vector<std::vector<FontCharacter>>>(cut.ranges);
    m_takers.found
        = [held](std::size_t range, FontCharacter&& character) { (*held)[range].push_back(std::move(character)); };
    m_takers.gathered = [held, found](std::size_t range, int lineBase) {
        for (FontCharacter& character : (*held)[range]) {
            character.recordLine += lineBase;
            found(std::move(character));
        }
        (*held)[range].clear();
    };
    m_takers.dropped = [held](std::size_t range) { (*held)[range].clear(); };
}

void BlockStream::Add(std::string_view piece)
{
    // A first piece as large as a batch is read where it stands, and only
    // what it leaves unread is kept; a large piece later is read a part at
    // a time. A whole text handed on at once is so never held a second
    // time while its blocks are looked for (convertbench's "--from
    // table").
    if (m_held.empty() && m_line == 0 && m_from == 0 && piece.size() >= m_cut.batch) {
        const BlockCodec::ReadStop stop = Read(piece, 0, false);
        Keep(piece.substr(stop.above), stop.at - stop.above);
        return;
    }
    constexpr std::size_t Part = std::size_t{256} << 10;
    std::size_t at = 0;
    do {
        AddPart(piece.substr(at, Part));
        at += Part;
    } while (at < piece.size());
}

void BlockStream::AddPart(std::string_view piece)
{
    m_held += piece;
    // What is left unread waits for the rest of its lines, and is looked
    // through again only once as much again has come: a line longer than a
    // piece, or an input with no break at all, would otherwise be read
    // through again at every piece.
    if (m_held.size() < m_nextRead)
        return;
    const BlockCodec::ReadStop stop = Read(m_held, m_from, false);
    m_held.erase(0, stop.above);
    Keep({}, stop.at - stop.above);
}

BlockCodec::ReadStop BlockStream::Read(std::string_view text, std::size_t from, bool whole)
{
    // Each range starts at the line of the first record past its share of
    // the text.
    std::vector<std::size_t> starts{from};
    const std::size_t unread = text.size() - from;
    const std::string& marker = m_codec.Marker();
    for (std::size_t range = 1; range < m_cut.ranges && unread / m_cut.ranges >= m_cut.least; ++range) {
        const std::size_t markerAt = FindFirst(text, marker, from + unread / m_cut.ranges * range);
        if (markerAt == std::string_view::npos)
            break;
        std::size_t start = markerAt;
        while (start > starts.back() && text[start - 1] != '\n' && text[start - 1] != '\r')
            --start;
        if (start > starts.back())
            starts.push_back(start);
    }
    const std::size_t ranges = starts.size();
    // The first range's lines count on from the input's; the others' from
    // 0, raised once those before them are counted.
    std::vector<int> lines(ranges, 0);
    lines[0] = m_line;
    std::vector<BlockCodec::ReadStop> stops(ranges);
    InParallel(ranges, [&](std::size_t range) {
        const std::size_t until = range + 1 < ranges ? starts[range + 1] : std::string_view::npos;
        // Counted where no other thread writes: beside the others' counts,
        // every line counted took the cache line from them.
        int line = lines[range];
        const BlockCodec::ReadStop stop = m_codec.ReadFrom(text, starts[range], until, line, whole,
            [this, range](FontCharacter&& character) { m_takers.found(range, std::move(character)); });
        lines[range] = line;
        stops[range] = stop;
    });
    // A range stops short of the next only where its last block may go on
    // past the text, which it then waits for: the ranges after it are read
    // again then.
    std::size_t last = 0;
    while (last + 1 < ranges && stops[last].at == starts[last + 1])
        ++last;
    m_takers.gathered(0, 0);
    m_line = lines[0];
    for (std::size_t range = 1; range <= last; ++range) {
        m_takers.gathered(range, m_line);
        m_line += lines[range];
    }
    for (std::size_t range = last + 1; range < ranges; ++range)
        m_takers.dropped(range);
    return stops[last];
}

void BlockStream::Keep(std::string_view unread, std::size_t from)
{
    m_held += unread;
    m_from = from;
    m_nextRead = std::max(m_held.size() + (m_held.size() - m_from), m_cut.batch);
}

void BlockStream::End()
{
    Read(m_held, m_from, true);
    m_held.clear();
    m_from = 0;
    m_nextRead = m_cut.batch;
}

} // namespace glyph
