#include "text/TextSink.h"

#include <utility>

namespace glyph {

TextSink::TextSink(Drain drain, std::size_t pieceSize)
    : m_drain(std::move(drain))
    , m_pieceSize(pieceSize)
{
    // A piece grows past its size by one write at most before it goes.
    m_text.reserve(m_pieceSize * 2);
}

void TextSink::Flush()
{
    if (!m_drain || m_text.empty())
        return;
    m_drain(m_text);
    m_text.clear();
}

} // namespace glyph
