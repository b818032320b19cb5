#include "block/BlockStream.h"

#include "support/InParallel.h"
#include "text/ByteSearch.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace glyph {

BlockStream::Cut BlockStream::MachineCut()
{
    // A range is large enough for its thread to pay for its wait, and a
    // batch small enough that the last, read once the input has ended and
    // with nothing else to do beside it, is soon read; on a machine of few
    // threads it is still large enough to be worth handing on.
    constexpr std::size_t Range = std::size_t{64} << 10;
    constexpr std::size_t LeastBatch = std::size_t{1} << 20;
    const std::size_t ranges = ParallelParts();
    return {ranges, Range / 2, std::max(ranges * Range, LeastBatch)};
}

BlockStream::BlockStream(const OutputSettings& settings, Takers takers, Cut cut)
    : m_codec(settings)
    , m_takers(std::move(takers))
    , m_cut(cut)
    , m_nextRead(cut.batch)
{
    // Room for a batch and the piece that completes it, made once for each
    // of the two texts that take turns: grown as pieces came, each batch's
    // text was new memory, copied into and touched page by page, a tenth
    // of the time (convertbench's rows).
    m_held.reserve(cut.batch + Part);
    m_reading.reserve(cut.batch + Part);
}

BlockStream::BlockStream(const OutputSettings& settings, const BlockCodec::Found& found, Cut cut)
    : BlockStream(settings, Takers{}, cut)
{
    // Each range's characters wait until the ranges before them are handed
    // on.
    auto held = std::make_shared<std::vector<std::vector<FontCharacter>>>(2 * cut.ranges);
    m_takers.found
        = [held](std::size_t range, FontCharacter&& character) { (*held)[range].push_back(std::move(character)); };
    m_takers.gathered = [held, found](std::size_t range, int lineBase) {
        for (FontCharacter& character : (*held)[range]) {
            character.recordLine += lineBase;
            found(std::move(character));
        }
        (*held)[range].clear();
    };
}

BlockStream::~BlockStream()
{
    // The threads reading a batch read this stream's text.
    if (m_inFlight)
        m_read.wait();
}

std::span<char> BlockStream::Room(std::size_t most)
{
    LetGoOfRoom();
    m_room = m_held.size();
    m_held.resize(m_room + most);
    return {m_held.data() + m_room, most};
}

void BlockStream::LetGoOfRoom()
{
    if (m_room == std::string::npos)
        return;
    m_held.resize(m_room);
    m_room = std::string::npos;
}

void BlockStream::Add(std::string_view piece)
{
    // A piece read into the room given is held already.
    if (m_room != std::string::npos && piece.data() == m_held.data() + m_room
        && piece.size() <= m_held.size() - m_room) {
        m_held.resize(m_room + piece.size());
        m_room = std::string::npos;
        Held();
        return;
    }
    LetGoOfRoom();
    // A first piece as large as a batch is read where it stands, and only
    // what it leaves unread is kept; a large piece later is read a part at
    // a time. A whole text handed on at once is so never held a second
    // time while its blocks are looked for (convertbench's "--from
    // table").
    if (!m_inFlight && m_held.empty() && m_line == 0 && piece.size() >= m_cut.batch) {
        const std::size_t end = BatchEnd(piece, 0);
        if (end != std::string_view::npos) {
            Begin(piece, 0, end);
            Wait();
            HandOn();
            const std::size_t above = BlockCodec::AboveOf(piece, end);
            m_held.assign(piece.substr(above));
            m_from = end - above;
            return;
        }
    }
    std::size_t at = 0;
    do {
        AddPart(piece.substr(at, Part));
        at += Part;
    } while (at < piece.size());
}

void BlockStream::AddPart(std::string_view piece)
{
    m_held += piece;
    Held();
}

void BlockStream::Held()
{
    if (m_held.size() < m_nextRead)
        return;
    const std::size_t end = BatchEnd(m_held, m_from);
    if (end == std::string_view::npos) {
        // What is held is looked through again only once as much again has
        // come: a line longer than a batch, or an input with no break at
        // all, would otherwise be looked through at every piece.
        m_nextRead = m_held.size() + (m_held.size() - m_from);
        return;
    }
    if (m_inFlight)
        Wait();
    // The batch keeps the text it reads; what follows its last record line
    // and the line above that is held on for the next.
    std::swap(m_reading, m_held);
    const std::size_t above = BlockCodec::AboveOf(m_reading, end);
    m_held.assign(m_reading, above);
    const std::size_t from = m_from;
    m_from = end - above;
    Begin(m_reading, from, end);
    // The batch before is handed on while this one is read.
    HandOn();
    m_nextRead = m_cut.batch;
}

std::size_t BlockStream::BatchEnd(std::string_view text, std::size_t from) const
{
    // The start of the last line, which may go on: no line before it
    // starts a record where none holds a marker.
    const std::size_t lastBreak = text.find_last_of("\r\n");
    const std::size_t lastLine
        = lastBreak == std::string_view::npos || lastBreak < from ? std::string_view::npos : lastBreak + 1;
    const std::size_t markerAt = FindLast(text, m_codec.Marker());
    if (markerAt == std::string_view::npos || markerAt < from)
        return lastLine;
    // The line of the last marker all there: though the line may go on, it
    // ends the data lines of the block above it, and begins after a break.
    std::size_t start = markerAt;
    while (start > from && text[start - 1] != '\n' && text[start - 1] != '\r')
        --start;
    // Its own block has ended where more lines than a block's follow it,
    // and the last line then ends the batch, as where there is no marker:
    // a record followed by a long text holds none of it.
    if (lastLine != std::string_view::npos) {
        std::size_t line = start;
        int passed = 0;
        for (; passed <= GridSide && line < lastLine; ++passed) {
            const std::size_t end = FindLineBreak(text, line);
            line = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        }
        if (passed > GridSide)
            return lastLine;
    }
    return start > from ? start : std::string_view::npos;
}

void BlockStream::Begin(std::string_view text, std::size_t from, std::size_t until)
{
    // Each range starts at the line of the first record past its share of
    // the text.
    m_starts.assign(1, from);
    const std::size_t unread = std::min(until, text.size()) - from;
    const std::string& marker = m_codec.Marker();
    for (std::size_t range = 1; range < m_cut.ranges && unread / m_cut.ranges >= m_cut.least; ++range) {
        const std::size_t markerAt = FindFirst(text, marker, from + unread / m_cut.ranges * range);
        if (markerAt == std::string_view::npos || markerAt >= until)
            break;
        std::size_t start = markerAt;
        while (start > m_starts.back() && text[start - 1] != '\n' && text[start - 1] != '\r')
            --start;
        if (start > m_starts.back())
            m_starts.push_back(start);
    }
    m_starts.push_back(until);
    // The first range's lines count on from the input's; the others' from
    // 0, raised once those before them are counted.
    m_lines.assign(m_starts.size() - 1, 0);
    m_lines[0] = m_line;
    // Batches take turns at two sets of range numbers, as one is read while
    // the one before is handed on.
    m_firstRange = m_firstRange == 0 ? m_cut.ranges : 0;
    m_read = std::async(std::launch::async, [this, text] {
        InParallel(m_lines.size(), [&](std::size_t range) {
            // Counted where no other thread writes: beside the others'
            // counts, every line counted took the cache line from them.
            int line = m_lines[range];
            const std::size_t number = m_firstRange + range;
            m_codec.ReadFrom(text, m_starts[range], m_starts[range + 1], line,
                [this, number](FontCharacter&& character) { m_takers.found(number, std::move(character)); });
            m_lines[range] = line;
        });
    });
    m_inFlight = true;
}

void BlockStream::Wait()
{
    m_inFlight = false;
    m_read.get();
    m_lineBases.assign(1, 0);
    m_line = m_lines[0];
    for (std::size_t range = 1; range < m_lines.size(); ++range) {
        m_lineBases.push_back(m_line);
        m_line += m_lines[range];
    }
    m_firstRead = m_firstRange;
}

void BlockStream::HandOn()
{
    for (std::size_t range = 0; range < m_lineBases.size(); ++range)
        m_takers.gathered(m_firstRead + range, m_lineBases[range]);
    m_lineBases.clear();
}

void BlockStream::End()
{
    LetGoOfRoom();
    if (m_inFlight)
        Wait();
    Begin(m_held, m_from, std::string_view::npos);
    HandOn();
    Wait();
    HandOn();
    m_held.clear();
    m_from = 0;
    m_nextRead = m_cut.batch;
}

} // namespace glyph
