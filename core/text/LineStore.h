#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// An ordered list of text lines, none holding a line break, kept for
// searching: edits cost what they touch, whatever the number of lines, and
// a line costs its bytes, a break and a 4-byte index entry.
//
// The lines are held in chunks of consecutive whole lines, each chunk one
// text with every line followed by "\n". An edit rebuilds only the chunks
// it touches; a line longer than a chunk's usual size stands in a chunk of
// its own, so that editing its neighbours never copies it.
class LineStore {
public:
    // One empty line, as an empty text has.
    LineStore();

    int Count() const { return m_count; }
    // The empty text for an index outside 0 … Count() - 1.
    std::string_view Line(int index) const;
    // Line(Count() - 1), which is asked for with nearly every other line
    // and so is not looked for as they are.
    std::string_view LastLine() const;

    // The lines of text, parted at each "\n": one more line than breaks.
    void Assign(std::string_view text);
    // The same for a text that comes in pieces, so that a large text is never
    // held whole beside its lines: next gives each piece, or nothing when no
    // piece is left, and a piece is read before next is called again. A
    // piece is one or more lines parted at "\n", and a line ends where its
    // piece does; no piece at all is the empty text.
    void AssignPieces(const std::function<std::optional<std::string_view>()>& next);
    // Replaces removed lines from first on with lines. Indexes outside the
    // list are pulled into it.
    void Replace(int first, int removed, std::span<const std::string> lines);

    // The nearest line below before / above after that contains needle, or
    // -1; a needle with a break is in no line.
    int FindBefore(std::string_view needle, int before) const;
    int FindAfter(std::string_view needle, int after) const;
    // Each line after after that contains needle, with the line above it
    // (empty above the first line), until found answers false.
    void FindEach(
        std::string_view needle, int after, const std::function<bool(int line, std::string_view above)>& found) const;

    // The bytes the lines and their index take, without what the allocator
    // adds.
    std::size_t Bytes() const;

    static constexpr std::size_t ChunkBytes = 64 * std::size_t{1024};

private:
    struct Chunk {
        std::string text;
        std::vector<std::uint32_t> starts;
        // The needle (as Looking numbered it) that no line of the chunk
        // holds, 0 for none known; made 0 whenever the text changes.
        mutable std::uint32_t lacks = 0;

        int Count() const { return static_cast<int>(starts.size()); }
        std::string_view Line(int index) const;
        // The line that holds the byte at offset, which lies in line from
        // or after it.
        int LineAt(std::size_t offset, int from) const;
    };
    class Builder;

    // The chunk holding line index; the last chunk for Count().
    std::size_t ChunkOf(int index) const;
    // The number of the needle looked for: a new one for each needle other
    // than the last, so that what chunks were found to lack goes with it.
    std::uint32_t Looking(std::string_view needle) const;
    bool ReplaceInPlace(int first, int removed, std::span<const std::string> lines);
    void CountFrom(std::size_t chunk);

    std::vector<Chunk> m_chunks;
    // The index of each chunk's first line.
    std::vector<int> m_firstLines;
    int m_count = 0;
    // The chunk ChunkOf found last. Lines are mostly read in order, a
    // search or an index going on from line to line, and the next one is
    // then in the same chunk or the one after it: halving the list of
    // chunks for each made the font index over a large output take twice
    // as long as over one text. Only a hint, checked before it is used.
    mutable std::size_t m_lastChunk = 0;
    // The needle last looked for and its number. A walk from record to
    // record looks for the same record marker each press, across the same
    // chunks; those found to lack it are passed over until they change,
    // rather than searched again (windowbench's "ELÔZÔ press" beside
    // 1,000,000 lines of one character).
    mutable std::string m_looking;
    mutable std::uint32_t m_lookingNumber = 0;
};

} // namespace glyph
