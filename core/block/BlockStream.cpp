#include "block/BlockStream.h"

#include <utility>

namespace glyph {

BlockStream::BlockStream(const OutputSettings& settings, BlockCodec::Found found)
    : m_codec(settings)
    , m_found(std::move(found))
{
}

void BlockStream::Add(std::string_view piece)
{
    // The first piece is read where it stands, and only what it leaves
    // unread is kept; a large piece later is read a part at a time. A
    // whole text handed on at once is so never held a second time while
    // its blocks are looked for (convertbench's "--from table").
    if (m_held.empty() && m_line == 0 && m_from == 0) {
        const BlockCodec::ReadStop stop = m_codec.ReadFrom(piece, 0, m_line, false, m_found);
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
    const BlockCodec::ReadStop stop = m_codec.ReadFrom(m_held, m_from, m_line, false, m_found);
    m_held.erase(0, stop.above);
    Keep({}, stop.at - stop.above);
}

void BlockStream::Keep(std::string_view unread, std::size_t from)
{
    m_held += unread;
    m_from = from;
    m_nextRead = m_held.size() + (m_held.size() - m_from);
}

void BlockStream::End()
{
    m_codec.ReadFrom(m_held, m_from, m_line, true, m_found);
    m_held.clear();
    m_from = 0;
    m_nextRead = 0;
}

} // namespace glyph
