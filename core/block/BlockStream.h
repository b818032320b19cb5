#pragma once

#include "block/BlockCodec.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

// The characters of an output that arrives in pieces, as a file or a pipe
// is read: each found as the index finds it in the whole text, as soon as
// its block is all there. Only the lines not yet read are held, and the one
// above them, so that an input of any size takes no more memory than its
// characters (convertbench's rows).
class BlockStream {
public:
    BlockStream(const OutputSettings& settings, BlockCodec::Found found);

    void Add(std::string_view piece);
    // The input has ended: what is held is read as its last lines.
    void End();

private:
    void AddPart(std::string_view piece);
    // Puts unread after what is held, the lines not yet read starting at
    // from in it.
    void Keep(std::string_view unread, std::size_t from);

    BlockCodec m_codec;
    BlockCodec::Found m_found;
    std::string m_held;
    // Where in m_held the lines not yet read start, and the number of the
    // first of them in the whole input.
    std::size_t m_from = 0;
    int m_line = 0;
    // How much m_held holds when it is read next.
    std::size_t m_nextRead = 0;
};

} // namespace glyph
