#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace glyph {

// The position of the last ch in text, or npos: memrchr where the C library
// has it, FindLastByteLoop where it has not.
std::size_t FindLastByte(std::string_view text, char ch);
std::size_t FindLastByteLoop(std::string_view text, char ch);

// Where the first occurrence of needle in text at or after from begins, or
// npos: what std::string_view::find answers. Looked for by the needle's
// last byte, where find looks for its first: a record marker begins with
// the comment sign, which begins every header and comment too, and ends
// with a colon, which stands once in a block (corebench's
// IndexFiftyThousand).
std::size_t FindFirst(std::string_view text, std::string_view needle, std::size_t from = 0);

// Where the first CR or LF in text at or after from stands, or text's size
// where none does. Looked for eight bytes at a time: an export reads every
// line of its input to its end, most of them a few bytes long, which a
// call into the C library for each took longer than (convertbench's rows).
// Inline, as a call of its own for each line was a tenth of the reading.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from)
{
    constexpr std::uint64_t Ones = 0x0101010101010101U;
    constexpr std::uint64_t HighBits = 0x80 * Ones;
    // A byte of a word is zero where the word's byte was ch; the lowest
    // such byte, and only it for sure, gets its high bit set here.
    const auto zeroBytes = [](std::uint64_t word) { return (word - Ones) & ~word & HighBits; };
    std::size_t at = from;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        const std::uint64_t found = zeroBytes(word ^ ('\r' * Ones)) | zeroBytes(word ^ ('\n' * Ones));
        if (found != 0)
            return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    for (; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n')
            return at;
    }
    return text.size();
}

// Where the last occurrence of a non-empty needle in text begins, or npos.
// Scanned backwards for the needle's first character with FindLastByte, the
// mirror of what std::string_view::find does forwards with memchr, where
// rfind would compare at every position (corebench's
// LoadPreviousRecordFromTheEnd and LineStoreFindBefore).
std::size_t FindLast(std::string_view text, std::string_view needle);

} // namespace glyph
