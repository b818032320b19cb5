#pragma once

#include "block/BlockCodec.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// The characters of an output that arrives in pieces, as a file or a pipe
// is read: each found as the index finds it in the whole text, as soon as
// its block is all there. Only the lines not yet read are held, and the one
// above them, so that an input of any size takes no more memory than its
// characters (convertbench's rows).
//
// What has come is read a batch at a time, each batch cut into ranges at
// record lines and the ranges read at once, each on a thread of its own: a
// block's lines are all its own, so a range reads as the whole text would
// (convertbench's rows, where reading was half of the time).
class BlockStream {
public:
    // How the input is cut: into at most ranges ranges of at least least
    // bytes each, read once batch bytes have come.
    struct Cut {
        std::size_t ranges = 1;
        std::size_t least = 0;
        std::size_t batch = 0;
    };
    // As this machine reads best.
    static Cut MachineCut();

    // Where the characters go. Found takes each character of a range, in
    // order, on that range's thread, its record line counted from the
    // range's start. Once all ranges of a batch are read, gathered takes
    // each range in turn, on the stream's thread, with what its record
    // lines are to be raised by. A range after a block that may go on past
    // the text is read again once more has come: dropped takes it instead,
    // and what found took of it is let go.
    struct Takers {
        std::function<void(std::size_t range, FontCharacter&&)> found;
        std::function<void(std::size_t range, int lineBase)> gathered;
        std::function<void(std::size_t range)> dropped;
    };

    BlockStream(const OutputSettings& settings, Takers takers, Cut cut = MachineCut());
    // Each character handed to found in order, on the stream's thread.
    BlockStream(const OutputSettings& settings, const BlockCodec::Found& found, Cut cut = MachineCut());

    void Add(std::string_view piece);
    // The input has ended: what is held is read as its last lines.
    void End();

private:
    void AddPart(std::string_view piece);
    // Reads text from from on, a line start numbered m_line, in ranges.
    BlockCodec::ReadStop Read(std::string_view text, std::size_t from, bool whole);
    // Puts unread after what is held, the lines not yet read starting at
    // from in it.
    void Keep(std::string_view unread, std::size_t from);

    BlockCodec m_codec;
    Takers m_takers;
    Cut m_cut;
    std::string m_held;
    // Where in m_held the lines not yet read start, and the number of the
    // first of them in the whole input.
    std::size_t m_from = 0;
    int m_line = 0;
    // How much m_held holds when it is read next.
    std::size_t m_nextRead;
};

} // namespace glyph
