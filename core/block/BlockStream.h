#pragma once

#include "block/BlockCodec.h"

#include <cstddef>
#include <functional>
#include <future>
#include <span>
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
// What has come is read a batch at a time, up to its last record line, so
// that every block before it is whole. A batch is cut into ranges at record
// lines, each read on a thread of its own: a block's lines are all its own,
// so a range reads as the whole text would. A batch is read while the next
// one comes and the one before is handed on (convertbench's rows, where
// reading was half of the time).
class BlockStream {
public:
    // How the input is cut: into batches of batch bytes or more, each into
    // at most ranges ranges of at least least bytes.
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
    // lines are to be raised by. As a batch is read while the one before
    // is handed on, the ranges of every other batch are numbered from
    // cut.ranges on: below 2 * cut.ranges in all.
    struct Takers {
        std::function<void(std::size_t range, FontCharacter&&)> found;
        std::function<void(std::size_t range, int lineBase)> gathered;
    };

    BlockStream(const OutputSettings& settings, Takers takers, Cut cut = MachineCut());
    // Each character handed to found in order, on the stream's thread.
    BlockStream(const OutputSettings& settings, const BlockCodec::Found& found, Cut cut = MachineCut());
    BlockStream(const BlockStream&) = delete;
    BlockStream& operator=(const BlockStream&) = delete;
    ~BlockStream();

    void Add(std::string_view piece);
    // Room at the end of what is held for a piece of at most most bytes,
    // to be read into and handed to Add where it stands there, not copied
    // (convertbench's rows); room not so handed on is let go.
    std::span<char> Room(std::size_t most);
    // The input has ended: what is held is read as its last lines.
    void End();

private:
    // A large piece is taken a part of this size at a time.
    static constexpr std::size_t Part = std::size_t{256} << 10;

    void AddPart(std::string_view piece);
    // Reads a batch of what is held, once enough has come.
    void Held();
    // Lets go of room given that no piece was read into.
    void LetGoOfRoom();
    // Where a batch of text, read from from on, ends: the start of its last
    // record line, whose marker is all there, or of its last line where no
    // record starts past from or more lines than a block's follow the last
    // record; none where neither starts past from.
    std::size_t BatchEnd(std::string_view text, std::size_t from) const;
    // Begins reading text from from on, a line start numbered m_line, up
    // to until, in ranges, on other threads.
    void Begin(std::string_view text, std::size_t from, std::size_t until);
    // Waits for the batch begun, whose ranges then wait to be handed on,
    // and m_line is the number of the line it ended at.
    void Wait();
    void HandOn();

    BlockCodec m_codec;
    Takers m_takers;
    Cut m_cut;
    // The lines not yet read, from m_from on, the line above them before,
    // and the number of the first of them in the whole input.
    std::string m_held;
    std::size_t m_from = 0;
    int m_line = 0;
    // How much m_held holds when a batch is taken from it next, and where
    // the room last given starts in it.
    std::size_t m_nextRead;
    std::size_t m_room = std::string::npos;
    // The batch being read: its text, where its ranges start, their lines
    // counted, and the number of its first range.
    std::string m_reading;
    std::vector<std::size_t> m_starts;
    std::vector<int> m_lines;
    std::size_t m_firstRange = 0;
    std::future<void> m_read;
    bool m_inFlight = false;
    // The ranges of the batch read last, not yet handed on: what the lines
    // of each are raised by, and the number of the first.
    std::vector<int> m_lineBases;
    std::size_t m_firstRead = 0;
};

} // namespace glyph
